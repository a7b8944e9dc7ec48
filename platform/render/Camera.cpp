#include "platform/render/Camera.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/ActiveList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Mat4 Camera::viewMatrix() const {
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const Vec4 clip =
        projectionMatrix(screenSize.x / screenSize.y) * viewMatrix() * Vec4(world, 1.0f);
    if (std::abs(clip.w) < 1e-6f) {
        return {0.0f, 0.0f, local.z};
    }
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, local.z};
}

Ray Camera::screenPointToRay(Vec2 screen, Vec2 screenSize) const {
    const float ndcX = screen.x / screenSize.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / screenSize.y * 2.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = screenSize.x / screenSize.y;
    const Vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

void Camera::onEnable() {
    activeList<Camera>().add(this);
}

void Camera::onDisable() {
    activeList<Camera>().remove(this);
}

const WalkSafeList<Camera>& Camera::active() {
    return activeList<Camera>();
}

Camera* Camera::picking(const World& world) {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (GameObject* o : world.hierarchy()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (Camera* c : o->getComponents<Camera>()) {
            if (!c->enabled()) {
                continue;
            }
            if (c->usedForPicking) {
                return c;
            }
            if (!tagged && o->compareTag("MainCamera")) {
                tagged = c;
            }
            if (!any) {
                any = c;
            }
        }
    }
    return tagged ? tagged : any;
}

} // namespace eng
