#include "player/TransformationCamera.h"

#include "platform/World.h"
#include "platform/render/Camera.h"

#include <string_view>

namespace {
constexpr std::string_view kBodyName = "BodyMesh";
}

void TransformationCamera::lateUpdate() {
    eng::Camera* camera = camera_.get(gameObject());
    const eng::GameObject* model = nullptr;
    bodies_.resize(models.size());
    for (std::size_t k = 0; k < models.size(); ++k) {
        const eng::GameObject* body = bodyOf(k);
        if (body && body->activeInHierarchy()) {
            model = models[k].get();
            break;
        }
    }
    if (camera) {
        camera->renderingEnabled = model != nullptr;
    }
    if (!model) {
        framed_.reset();
        return;
    }
    if (framed_.get() != model) {
        // Starts behind the model, as the chase camera stood.
        framed_ = const_cast<eng::GameObject*>(model);
        orbit_ = model->transform().eulerAngles().y;
    }
    orbit_ = eng::repeat(orbit_ + orbitSpeed * time().deltaTime, 360.0f);
    const eng::Vec3 centre = model->transform().position() + eng::Vec3(0.0f, 1.0f, 0.0f);
    const eng::Vec3 back = eng::fromEuler({0.0f, orbit_, 0.0f}) * eng::kForward * distance;
    transform().setPosition(centre - back + eng::Vec3(0.0f, height, 0.0f));
    transform().lookAt(centre);
}

const eng::GameObject* TransformationCamera::bodyOf(std::size_t index) {
    Body& known = bodies_[index];
    eng::GameObject* model = models[index].get();
    const eng::GameObject* body = known.body.get();
    if (known.model != models[index] || !body || body->parent() != model ||
        body->name() != kBodyName) {
        known.model = models[index];
        known.body = model ? model->findChild(kBodyName) : nullptr;
    }
    return known.body.get();
}

void TransformationCamera::inspect(eng::Inspector& out) const {
    out.field("framed", framed_ ? std::string_view(framed_->name()) : "");
}
