/*
 * Holds the axes the joystick callbacks last delivered; each frame turns them into an angle and a
 * radius, which fix the place on the circle.
 */
#include "frontend/DemoOrbitCamera.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

void DemoOrbitCamera::onEnable() {
    if (eng::Joystick* stick = joystick.get()) {
        movedId_ =
            stick->subscribeMoved([this](const std::string&, eng::Vec2 axes) { stick_ = axes; });
        endedId_ = stick->subscribeEnded([this](const std::string&) { stick_ = eng::Vec2(0.0f); });
    }
}

void DemoOrbitCamera::onDisable() {
    if (eng::Joystick* stick = joystick.get()) {
        stick->unsubscribe(movedId_);
        stick->unsubscribe(endedId_);
    }
    movedId_ = endedId_ = -1;
    // With the callbacks gone no release would clear this, so a stick held now would steer again
    // after re-enabling.
    stick_ = eng::Vec2(0.0f);
}

void DemoOrbitCamera::update() {
    // At the default speed, x = 1 gives 44 degrees a second and x = -1 gives -36.
    angle += (degreesPerSecond + 40.0f * stick_.x) * time().deltaTime;
    radius = std::clamp(radius - stick_.y, 40.0f, 200.0f);
    place();
}

void DemoOrbitCamera::place() {
    const float a = glm::radians(angle);
    transform().setPosition(centre + eng::Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
    transform().lookAt(centre);
}
