#pragma once

#include "platform/Component.h"

// Turns its object slowly about the vertical axis, in game time: the robot screen's
// turntable, the robot on the title screen.
class Turntable : public eng::Component {
public:
    float degreesPerSecond = 30.0f;

    void update() override;
};
