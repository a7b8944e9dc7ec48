#pragma once

#include "platform/Component.h"

// Turns its object slowly about the vertical axis, in game time: the robot on the title
// screen, shown from every side.
class MenuTurntable : public eng::Component {
public:
    float degreesPerSecond = 18.0f;

    void update() override;
};
