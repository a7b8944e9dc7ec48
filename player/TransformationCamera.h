#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SiblingRef.h"

#include <vector>

namespace eng {
class Camera;
}

// Shows the transformation while the main camera is off: when a transformation model's
// "BodyMesh" is shown, this camera draws, circling slowly round the model and looking at it;
// otherwise it draws nothing. The camera is on the same object.
class TransformationCamera : public eng::Component {
public:
    std::vector<eng::ObjectRef> models;
    float distance = 7.0f;
    float height = 2.5f;
    float orbitSpeed = 24.0f; // degrees a second

    // The model framed in the last frame, if any.
    const eng::GameObject* framedModel() const { return framed_.get(); }

    void start() override;
    void lateUpdate() override;
    void inspect(eng::Inspector& out) const override;

private:
    float orbit_ = 0.0f;
    eng::ObjectRef framed_;
    eng::SiblingRef<eng::Camera> camera_;
};
