#include "player/FollowCamera.h"

#include "platform/World.h"

#include <cmath>

void FollowCamera::lateUpdate() {
    const eng::GameObject* target = world().findWithTag("Player");
    if (!target) {
        return;
    }
    const eng::Vec3 at = target->transform().position();
    eng::Vec3 back = -target->transform().forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : eng::Vec3(0.0f, 0.0f, -1.0f);
    const eng::Vec3 wanted = at + back * distance + eng::Vec3(0.0f, height, 0.0f);
    eng::Transform& self = transform();
    // Real time: the view keeps following while the game is paused by a dialog.
    const float blend = placed_ ? 1.0f - std::exp(-smoothing * time().unscaledDeltaTime) : 1.0f;
    self.setPosition(glm::mix(self.position(), wanted, blend));
    self.setRotation(eng::lookRotation(at + eng::Vec3(0.0f, lookHeight, 0.0f) - self.position()));
    placed_ = true;
}
