/*
 * Forwards on-screen button values to the sibling motorbike controller, and drops them while
 * bikeScript refers to none.
 */
#include "player/BikeUIControls.h"

#include "platform/GameObject.h"
#include "player/MotorbikeController.h"

void BikeUIControls::start() {
    // Replaces whatever bikeScript held before, so a reference set earlier does not survive start.
    bikeScript = gameObject().getComponent<MotorbikeController>();
}

void BikeUIControls::BikeAccelForward(float amount) {
    if (MotorbikeController* bike = bikeScript.get()) {
        bike->forwardThrottle = amount;
    }
}

// Forward and back are separate inputs: setting one leaves the other at its last value.
void BikeUIControls::BikeAccelBack(float amount) {
    if (MotorbikeController* bike = bikeScript.get()) {
        bike->backwardThrottle = amount;
    }
}

void BikeUIControls::BikeSteer(float amount) {
    if (MotorbikeController* bike = bikeScript.get()) {
        bike->steering = amount;
    }
}

void BikeUIControls::BikeHandBrake(bool HBrakeing) {
    if (MotorbikeController* bike = bikeScript.get()) {
        bike->handBrake = HBrakeing;
    }
}

void BikeUIControls::BikeShift(bool Shifting) {
    if (MotorbikeController* bike = bikeScript.get()) {
        bike->shift = Shifting;
    }
}
