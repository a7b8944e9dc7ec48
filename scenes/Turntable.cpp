/*
 * Each update advances the yaw by elapsed time, whatever the frame rate.
 */
#include "scenes/Turntable.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void Turntable::update() {
    eng::Vec3 angles = transform().eulerAngles();
    angles.y += degreesPerSecond * time().deltaTime;
    transform().setEulerAngles(angles);
}
