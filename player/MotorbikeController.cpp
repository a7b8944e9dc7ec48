/*
 * Maps the five button inputs to the drive values that the base vehicle asks for through
 * driveInput(), and tilts the `lean` part each frame to match speed and steering. The constructor
 * overwrites the base's tuning fields for this vehicle.
 */
#include "player/MotorbikeController.h"

#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

MotorbikeController::MotorbikeController() {
    topSpeed = 30.0f;
    reverseSpeed = 5.0f;
    acceleration = 16.0f;
    brakeDeceleration = 26.0f;
    coastDeceleration = 3.0f;
    turnRate = 120.0f;
    fullTurnSpeed = 5.0f;
    grip = 14.0f;
    handBrakeGrip = 2.5f;
    rideHeight = 0.55f;
    wheelRadius = 0.36f;
}

GroundVehicle::DriveInput MotorbikeController::driveInput() const {
    DriveInput in;
    // Pressing both throttles fully cancels out: 1 - 1 = 0. Backward alone gives -1.
    in.throttle = forwardThrottle - backwardThrottle;
    in.steering = steering;
    in.handBrake = handBrake;
    in.boost = shift ? shiftBoost : 1.0f;
    return in;
}

void MotorbikeController::update() {
    eng::GameObject* part = lean.get();
    if (!part) {
        return;
    }
    // The square root brings the lean in early: at 7.5 of a top speed of 30 the share is 0.25, its
    // root 0.5, so steering of 1 rolls by -14 of the 28 degrees.
    const float speedShare = std::clamp(std::abs(forwardSpeed()) / topSpeed, 0.0f, 1.0f);
    // A right turn leans right: a negative roll about the forward axis.
    const float roll = -steeringShown() * maxLean * std::sqrt(speedShare);
    part->transform().setLocalEulerAngles({0.0f, 0.0f, roll});
}

void MotorbikeController::inspect(eng::Inspector& out) const {
    GroundVehicle::inspect(out);
    out.field("forwardThrottle", static_cast<double>(forwardThrottle));
    out.field("backwardThrottle", static_cast<double>(backwardThrottle));
    out.field("steering", static_cast<double>(steering));
    out.field("handBrake", handBrake);
    out.field("shift", shift);
}
