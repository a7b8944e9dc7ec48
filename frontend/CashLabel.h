#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

// Shows the player's cash ("CashPref") in a label every frame, on screens whose own component
// does not (the gun screen).
class CashLabel : public eng::Component {
public:
    eng::Ref<eng::Text> label;

    void start() override;
    void update() override;
};
