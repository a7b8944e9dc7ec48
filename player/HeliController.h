#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace eng {
class Joystick;
class RigidBody;
} // namespace eng

// The helicopter: hovers where it appears (no gravity), flies forward and sideways on the left
// stick, turns and climbs or descends on the right stick, and spins its rotors. It stays upright
// and only turns about the vertical. Nothing moves it while the player is dead.
//
//   awake                  takes the rigid body of its object
//   onEnable / onDisable   listens to / lets go of both sticks
class HeliController : public eng::Component {
public:
    eng::Ref<eng::Joystick> leftStick, rightStick;
    eng::ObjectRef mainRotor, tailRotor, tilt; // parts turned for show
    float flySpeed = 18.0f;                    // units a second at full left stick
    float climbSpeed = 7.0f;                   // units a second at full right stick
    float turnRate = 75.0f;                    // degrees a second
    float response = 2.5f;                     // 1/s: how quickly the velocity follows the sticks
    float rotorSpeed = 1500.0f;                // degrees a second
    float maxTilt = 12.0f;                     // degrees of nose-down at full forward stick

    eng::Vec2 move() const { return move_; }
    eng::Vec2 turnAndLift() const { return turnAndLift_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    eng::Ref<eng::RigidBody> body_;
    eng::Vec2 move_{0.0f}, turnAndLift_{0.0f};
    float rotorAngle_ = 0.0f;
    int subscriptions_[4] = {-1, -1, -1, -1};
};
