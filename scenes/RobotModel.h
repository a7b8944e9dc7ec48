#pragma once

#include "platform/Math.h"
#include "platform/World.h"

// A robot made of parts, the shape every robot of the game shares: the animation rig's parts
// (body, head, arms, legs), each carrying a box drawn in the robot's colours, and a gun in the
// right hand. The clips of the rig swing the parts.
struct RobotColors {
    eng::Vec4 body{0.2f, 0.35f, 0.75f, 1.0f};
    eng::Vec4 trim{0.85f, 0.85f, 0.9f, 1.0f};
    eng::Vec4 eyes{0.3f, 0.9f, 1.0f, 1.0f};
};

inline constexpr float kRobotHeight = 2.2f;

// Adds the parts under `robot`, whose origin is between its feet.
void buildRobotModel(eng::World& world, eng::GameObject& robot, const RobotColors& colors);
