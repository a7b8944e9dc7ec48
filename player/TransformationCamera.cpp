/*
 * Each late update looks for the first model with a visible body and turns this camera's drawing
 * on or off to match. While one is found, the camera is placed on a circle round it; `orbit_`
 * carries the angle between frames and `framed_` tells when a new showing begins.
 */
#include "player/TransformationCamera.h"

#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/render/Camera.h"

#include <string_view>

namespace {
constexpr std::string_view kBodyName = "BodyMesh";
}

void TransformationCamera::start() {
    ENG_REQUIRE_REF("TransformationCamera", models);
}

void TransformationCamera::lateUpdate() {
    eng::Camera* camera = camera_.get(gameObject());
    const eng::GameObject* model = nullptr;
    // A model's body is its first child: the search is as cheap as checking a kept one.
    for (const eng::ObjectRef& candidate : models) {
        const eng::GameObject* m = candidate.get();
        const eng::GameObject* body = m ? m->findChild(kBodyName) : nullptr;
        if (body && body->activeInHierarchy()) {
            model = m;
            break;
        }
    }
    if (camera) {
        camera->renderingEnabled = model != nullptr;
    }
    if (!model) {
        // Forgetting the model makes the next showing start from behind again, even for the same
        // model.
        framed_.reset();
        return;
    }
    if (framed_.get() != model) {
        // Starts behind the model, as the chase camera stood.
        framed_ = const_cast<eng::GameObject*>(model);
        orbit_ = model->transform().eulerAngles().y;
    }
    // Wrapped to stay below 360; at 24 degrees a second a full circle takes 15 seconds.
    orbit_ = eng::repeat(orbit_ + orbitSpeed * time().deltaTime, 360.0f);
    const eng::Vec3 centre = model->transform().position() + eng::Vec3(0.0f, 1.0f, 0.0f);
    const eng::Vec3 back = eng::fromEuler({0.0f, orbit_, 0.0f}) * eng::kForward * distance;
    // The point looked at is 1 above the model's origin, so with the defaults the camera sits 3.5
    // above that origin and 7 away horizontally.
    transform().setPosition(centre - back + eng::Vec3(0.0f, height, 0.0f));
    transform().lookAt(centre);
}

void TransformationCamera::inspect(eng::Inspector& out) const {
    out.field("framed", framed_ ? std::string_view(framed_->name()) : "");
}
