#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/MeshRenderer.h"

// Turns its object slowly about the vertical axis, in game time: the robot screen's
// turntable, the robot on the title screen, the gun screen's guns.
class Turntable : public eng::Component {
public:
    float degreesPerSecond = 30.0f;
    // Holds still while this renderer draws: a gun inside its locked case stays within it, and
    // starts turning once the case is gone. Empty: always turns.
    eng::Ref<eng::MeshRenderer> stillWhileDrawn;

    void update() override;
};
