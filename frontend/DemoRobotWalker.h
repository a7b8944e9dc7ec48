#pragma once

#include "platform/Component.h"

// Walks a robot of the demo city round a rectangle of streets; its walk clip swings the limbs.
class DemoRobotWalker : public eng::Component {
public:
    eng::Vec2 cornerMin{0.0f}, cornerMax{0.0f}; // the rectangle in the ground plane (x, z)
    float speed = 4.0f;                         // metres a second
    float distance = 0.0f;                      // along the way round, where it starts

    void update() override;
};
