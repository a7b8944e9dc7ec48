#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

class MotorbikeController;

// The motorbike's on-screen buttons: each operation sets one input of the motorbike controller
// on the same object and does nothing else.
//
//   start   takes the motorbike controller of its object
class BikeUIControls : public eng::Component {
public:
    eng::Ref<MotorbikeController> bikeScript;

    void start() override;

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);
};
