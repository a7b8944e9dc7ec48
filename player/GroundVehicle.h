#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <vector>

namespace eng {
class RigidBody;
}

// What the motorbike and the car share: a rigid body (kept upright: it only turns about the
// vertical) held at its ride height by a spring under each wheel that feels the ground with a
// ray, so the wheels follow the ground; throttle, brake, reverse and steering with grip on the
// road and a hand brake that lets the tail slide. Nothing moves it while the player is dead.
//
//   awake        takes the rigid body of its object
//   fixedUpdate  before each physics step: springs, then the drive
class GroundVehicle : public eng::Component {
public:
    struct Wheel {
        eng::Vec3 mount{0.0f}; // in the body's frame; the ray goes down from here
        eng::ObjectRef visual; // a wheel drawn at the ground under the mount, spun by the speed
        bool steers = false;   // front wheels turn with the steering
    };

    float topSpeed = 20.0f;          // units a second
    float reverseSpeed = 6.0f;       // units a second
    float acceleration = 10.0f;      // units a second per second, from rest
    float brakeDeceleration = 20.0f; // braking against the motion
    float coastDeceleration = 2.0f;  // rolling with no throttle
    float turnRate = 90.0f;          // degrees a second at full steering
    float fullTurnSpeed = 6.0f;      // below this speed the steering turns less
    float grip = 12.0f;              // 1/s: how fast sideways sliding is taken out
    float handBrakeGrip = 2.0f;
    float rideHeight = 0.8f; // mount to ground when resting on the springs
    float wheelRadius = 0.35f;
    float springFrequency = 6.0f; // Hz-like stiffness of the ride, critically damped
    std::vector<Wheel> wheels;

    // Signed speed along the heading, units a second.
    float forwardSpeed() const { return forwardSpeed_; }
    // Wheels on the ground in the last step.
    int wheelsOnGround() const { return wheelsOnGround_; }
    // The tyres scrubbed the road in the last step: sliding sideways in a hard turn or on the
    // hand brake, or braking hard against the motion, at some speed (what leaves tyre marks).
    bool skidding() const { return skidding_; }

    void awake() override;
    void fixedUpdate() override;
    void inspect(eng::Inspector& out) const override;

protected:
    struct DriveInput {
        float throttle = 0.0f; // -1 (brake, then reverse) ... 1
        float steering = 0.0f; // -1 left ... 1 right
        bool handBrake = false;
        float boost = 1.0f; // scales top speed and acceleration
    };
    virtual DriveInput driveInput() const = 0;
    float steeringShown() const { return steeringShown_; }

private:
    void holdOnSprings(eng::RigidBody& body);
    void drive(eng::RigidBody& body, const DriveInput& in, float dt);
    void placeWheels(float dt);

    eng::Ref<eng::RigidBody> body_;
    std::vector<float> groundDistance_; // per wheel, from its mount; < 0 when in the air
    float forwardSpeed_ = 0.0f;
    float steeringShown_ = 0.0f;
    float wheelSpin_ = 0.0f; // degrees
    int wheelsOnGround_ = 0;
    bool skidding_ = false;
};
