#pragma once

#include "platform/Component.h"

// Turns its object slowly about the vertical axis: the robot screen's turntable.
class Turntable : public eng::Component {
public:
    float degreesPerSecond = 30.0f;

    void update() override;
};
