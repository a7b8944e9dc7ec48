#include "scenes/robot/RobotLook.h"

#include <algorithm>
#include <array>

namespace {

// The shapes stay within the rig's reach: an arm hangs 0.75 from the shoulder at 1.4, so an
// arm longer than that would sink into the ground at rest; the legs hang 0.9 from the hips.
const std::array<RobotLook, kRobotLookCount> kPlayerLooks = {
    RobotLook{},
    RobotLook{{.body = {0.22f, 0.5f, 0.2f, 1.0f},
               .trim = {0.45f, 0.45f, 0.3f, 1.0f},
               .eyes = {1.0f, 0.85f, 0.2f, 1.0f}},
              {.torso = {1.05f, 0.75f, 0.6f},
               .head = {0.46f, 0.28f, 0.42f},
               .arm = {0.3f, 0.72f, 0.3f},
               .leg = {0.34f, 0.9f, 0.38f},
               .shoulderPlate = 0.36f}},
    RobotLook{{.body = {0.92f, 0.92f, 0.95f, 1.0f},
               .trim = {0.95f, 0.72f, 0.1f, 1.0f},
               .eyes = {0.2f, 1.0f, 0.4f, 1.0f}},
              {.torso = {0.6f, 0.7f, 0.34f},
               .head = {0.3f, 0.48f, 0.32f},
               .arm = {0.14f, 0.68f, 0.16f},
               .leg = {0.18f, 0.9f, 0.22f},
               .antenna = 0.45f}},
};

// Hostile: deep red plates on near-black trim, a red visor; nothing like the player's three.
const RobotLook kEnemyLook{{.body = {0.62f, 0.08f, 0.07f, 1.0f},
                            .trim = {0.17f, 0.17f, 0.19f, 1.0f},
                            .eyes = {1.0f, 0.22f, 0.08f, 1.0f},
                            .joint = {0.08f, 0.08f, 0.09f, 1.0f}},
                           {}};

} // namespace

const RobotLook& playerRobotLook(int index) {
    return kPlayerLooks[static_cast<std::size_t>(std::clamp(index, 0, kRobotLookCount - 1))];
}

const RobotLook& enemyRobotLook() {
    return kEnemyLook;
}
