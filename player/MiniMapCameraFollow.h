#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

// The mini-map camera: hovers at a fixed height straight above the robot chosen on the robot
// screen, and keeps following it through transformations (the hidden robot included).
//
//   start   target := the entry of `player` at SelectCount, if there is one
class MiniMapCameraFollow : public eng::Component {
public:
    eng::ObjectRef target;
    float height = 120.0f;
    bool rotataion = false; // copy the target's rotation as well
    // optional: the robot looks, indexed like the robot screen; only the chosen one is set
    std::vector<eng::ObjectRef> player;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
