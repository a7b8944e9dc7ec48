#pragma once

#include "platform/Component.h"

namespace eng {
class GameObject;
}

// Walks a robot of the demo city round a rectangle of streets and swings its arms and legs.
class DemoRobotWalker : public eng::Component {
public:
    eng::Vec2 cornerMin{0.0f}, cornerMax{0.0f}; // the rectangle in the ground plane (x, z)
    float speed = 4.0f;                         // metres a second
    float distance = 0.0f;                      // along the way round, where it starts
    eng::GameObject* leftArm = nullptr;
    eng::GameObject* rightArm = nullptr;
    eng::GameObject* leftLeg = nullptr;
    eng::GameObject* rightLeg = nullptr;

    void update() override;
};
