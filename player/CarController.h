#pragma once

#include "player/GroundVehicle.h"

// The car: heavier and steadier than the motorbike; throttle, brake (then reverse), steering
// and a hand brake, each set by one of its on-screen buttons.
class CarController : public GroundVehicle {
public:
    float throttle = 0.0f; // 0 ... 1
    float brake = 0.0f;    // 0 ... 1: brakes, then reverses
    float steering = 0.0f; // -1 left ... 1 right
    bool handBrake = false;

    CarController();

    void CarAccelForward(float amount) { throttle = amount; }
    void CarAccelBack(float amount) { brake = amount; }
    void CarSteer(float amount) { steering = amount; }
    void CarHandBrake(bool held) { handBrake = held; }

    void inspect(eng::Inspector& out) const override;

protected:
    DriveInput driveInput() const override;
};
