#pragma once

#include "platform/Math.h"

// How a robot looks: its colours and its silhouette (the sizes of the boxes hung on the rig's
// parts). Every look keeps the rig's joints, so every clip fits every look and the collider
// of `kRobotHeight` fits them all.
//
// The player's robots are looks 0, 1 and 2, the index the robot screen keeps in `SelectCount`:
// 0 the free robot (blue, the plain build), 1 the heavy one (green and olive, broad with
// shoulder plates), 2 the light one (white and gold, slim with a long head and an antenna).
// The enemies share one look of their own.

struct RobotColors {
    eng::Vec4 body{0.2f, 0.35f, 0.75f, 1.0f};   // torso and legs
    eng::Vec4 trim{0.85f, 0.85f, 0.9f, 1.0f};   // head, arms, shoulder plates, antenna
    eng::Vec4 eyes{0.3f, 0.9f, 1.0f, 1.0f};     // the visor
    eng::Vec4 joint{0.17f, 0.17f, 0.19f, 1.0f}; // the joints, waist, hands and soles
    friend bool operator==(const RobotColors&, const RobotColors&) = default;
};

// The outer sizes of the parts in metres (width, height, depth): each part is built from
// several plates and joints within them. A size of 0 leaves the piece out.
struct RobotSilhouette {
    eng::Vec3 torso{0.8f, 0.65f, 0.45f};
    eng::Vec3 head{0.4f, 0.35f, 0.38f};
    eng::Vec3 arm{0.2f, 0.7f, 0.22f};
    eng::Vec3 leg{0.26f, 0.9f, 0.3f};
    float shoulderPlate = 0.0f; // the side of a cube on each shoulder
    float antenna = 0.0f;       // the height of a thin mast on the head
    friend bool operator==(const RobotSilhouette&, const RobotSilhouette&) = default;
};

struct RobotLook {
    RobotColors colors;
    RobotSilhouette silhouette;
    friend bool operator==(const RobotLook&, const RobotLook&) = default;
};

inline constexpr float kRobotHeight = 2.2f;
inline constexpr int kRobotLookCount = 3;

// The player's robot of that index; an index out of range gets the nearest look.
const RobotLook& playerRobotLook(int index);
const RobotLook& enemyRobotLook();
