#include "player/TransformationCamera.h"

#include "platform/World.h"
#include "platform/render/Camera.h"

#include <string_view>

void TransformationCamera::lateUpdate() {
    eng::Camera* camera = gameObject().getComponent<eng::Camera>();
    const eng::GameObject* model = nullptr;
    for (const eng::ObjectRef& m : models) {
        const eng::GameObject* body = m ? m->findChild("BodyMesh") : nullptr;
        if (body && body->activeInHierarchy()) {
            model = m.get();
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

void TransformationCamera::inspect(eng::Inspector& out) const {
    out.field("framed", framed_ ? std::string_view(framed_->name()) : "");
}
