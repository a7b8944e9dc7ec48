#pragma once

#include "player/GroundVehicle.h"

// The motorbike: five inputs (forward throttle, backward throttle, steering, hand brake, shift),
// set by its on-screen buttons. Shift is the boost: a higher top speed and a harder pull. The
// rider's part `lean` tilts into the turns with the speed.
class MotorbikeController : public GroundVehicle {
public:
    float forwardThrottle = 0.0f;  // 0 ... 1
    float backwardThrottle = 0.0f; // 0 ... 1: brakes, then reverses
    float steering = 0.0f;         // -1 left ... 1 right
    bool handBrake = false;
    bool shift = false;
    float shiftBoost = 1.3f;
    float maxLean = 28.0f; // degrees at full steering and speed
    eng::ObjectRef lean;   // the part that leans (the bike's body and rider)

    MotorbikeController();

    void update() override;
    void inspect(eng::Inspector& out) const override;

protected:
    DriveInput driveInput() const override;
};
