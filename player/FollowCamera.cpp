#include "player/FollowCamera.h"

#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kWallMargin = 0.4f; // how far in front of a wall the camera stays
}

void FollowCamera::lateUpdate() {
    const eng::GameObject* target = world().findWithTag("Player");
    if (!target) {
        return;
    }
    const eng::Vec3 at = target->transform().position();
    eng::Vec3 back = -target->transform().forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : eng::Vec3(0.0f, 0.0f, -1.0f);
    const eng::Vec3 look = at + eng::Vec3(0.0f, lookHeight, 0.0f);
    eng::Vec3 wanted = at + back * distance + eng::Vec3(0.0f, height, 0.0f);
    // A wall between the robot and the camera pulls the camera in front of it at once.
    bool blocked = false;
    if (eng::PhysicsWorld* physics = world().system<eng::PhysicsWorld>()) {
        const eng::Vec3 toCamera = wanted - look;
        const float reach = glm::length(toCamera);
        const auto hit =
            physics->raycast(look, toCamera / reach, reach, eng::QueryTriggers::Ignore);
        if (hit && hit->object != target) {
            wanted = look + toCamera / reach * std::max(0.5f, hit->distance - kWallMargin);
            blocked = true;
        }
    }
    eng::Transform& self = transform();
    // Real time: the view keeps following while the game is paused by a dialog.
    const float blend =
        placed_ && !blocked ? 1.0f - std::exp(-smoothing * time().unscaledDeltaTime) : 1.0f;
    self.setPosition(glm::mix(self.position(), wanted, blend));
    self.setRotation(eng::lookRotation(look - self.position()));
    placed_ = true;
}
