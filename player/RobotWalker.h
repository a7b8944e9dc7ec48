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
//
// Keys (and a game controller, whose stick and d-pad act as the arrow keys) are all or nothing,
// so while they hold the stick: a side key turns the robot in place or as it walks, at
// `keyTurnStartRate` rising to `keyTurnRate` over `keyTurnRampSeconds` (a tap turns a few
// degrees, a hold turns steadily enough to stop on a target); Up walks the way the robot faces,
// which is where the chase camera looks once it has eased in behind; Down walks towards the
// camera as a thumb does. Walking the way a side key points instead would have the robot and
// the camera that follows its heading chase each other round in circles.
class RobotWalker : public eng::Component {
public:
    eng::Ref<eng::Joystick> joystick;
    eng::ObjectRef viewCamera; // the walk is relative to where this camera looks
    float walkSpeed = 6.0f;    // units a second at full stick
    float turnSpeed = 540.0f;  // degrees a second
    float gravity = 20.0f;
    float keyTurnStartRate = 30.0f; // degrees a second as a side key goes down
    float keyTurnRate = 90.0f;      // degrees a second once it has been held for the ramp
    float keyTurnRampSeconds = 0.4f;

    eng::Vec2 stick() const { return stick_; }
    float speed() const { return speed_; } // units a second in the last frame

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    // The walk for this frame while keys hold the stick; turns the robot as they ask.
    eng::Vec3 keyWalk(float dt);

    eng::Vec2 stick_{0.0f};
    float keyTurnHeld_ = 0.0f; // seconds a side key has been held
    float fallSpeed_ = 0.0f;
    float speed_ = 0.0f;
    int movedId_ = -1, endedId_ = -1;
    eng::Ref<eng::CharacterController> controller_;
    eng::Ref<eng::Animator> animator_;
};
