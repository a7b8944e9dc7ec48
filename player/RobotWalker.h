#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace eng {
class Animator;
class CharacterController;
class Joystick;
} // namespace eng

// Walks the robot form on the left joystick: the stick's direction, seen from the camera,
// becomes the robot's heading and speed; the robot keeps to the ground and slides along walls.
// It stands still while the player is dead.
class RobotWalker : public eng::Component {
public:
    eng::Ref<eng::Joystick> joystick;
    eng::ObjectRef viewCamera; // the walk is relative to where this camera looks
    float walkSpeed = 6.0f;    // units a second at full stick
    float turnSpeed = 540.0f;  // degrees a second
    float gravity = 20.0f;

    eng::Vec2 stick() const { return stick_; }
    float speed() const { return speed_; } // units a second in the last frame

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    eng::Vec2 stick_{0.0f};
    float fallSpeed_ = 0.0f;
    float speed_ = 0.0f;
    int movedId_ = -1, endedId_ = -1;
    eng::Ref<eng::CharacterController> controller_;
    eng::Ref<eng::Animator> animator_;
};
