/*
 * Supplies a car's handling figures and pedal input to GroundVehicle, which it builds on for
 * everything else.
 */
#include "player/CarController.h"

CarController::CarController() {
    topSpeed = 25.0f;
    reverseSpeed = 8.0f;
    acceleration = 11.0f;
    brakeDeceleration = 22.0f;
    coastDeceleration = 2.5f;
    turnRate = 80.0f;
    fullTurnSpeed = 7.0f;
    grip = 10.0f;
    handBrakeGrip = 1.5f;
    rideHeight = 0.75f;
    wheelRadius = 0.42f;
}

GroundVehicle::DriveInput CarController::driveInput() const {
    DriveInput in;
    // Both pedals share one signed value: throttle 1 with brake 0.25 gives 0.75, and brake 1 alone
    // gives -1.
    in.throttle = throttle - brake;
    in.steering = steering;
    in.handBrake = handBrake;
    return in;
}

void CarController::inspect(eng::Inspector& out) const {
    GroundVehicle::inspect(out);
    out.field("throttle", static_cast<double>(throttle));
    out.field("brake", static_cast<double>(brake));
    out.field("steering", static_cast<double>(steering));
    out.field("handBrake", handBrake);
}
