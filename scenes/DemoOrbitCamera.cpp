/*
 * Turns a heading by the time passed, then puts the camera on its circle at that heading, facing
 * the centre.
 */
#include "scenes/DemoOrbitCamera.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

#include <cmath>

void DemoOrbitCamera::update() {
    angle += degreesPerSecond * time().deltaTime;
    place();
}

void DemoOrbitCamera::place() {
    const float a = glm::radians(angle);
    transform().setPosition(centre + eng::Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
    transform().lookAt(centre);
}
