#pragma once

#include "platform/Math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one object, local to its parent. World values are computed
// through the parent chain on demand (hierarchies in this game are a few levels deep).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = fromEuler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    void setPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    // Turns the forward axis towards a world point.
    void lookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void translate(Vec3 offset, Space space = Space::Self);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Mat4 localToWorld() const;

private:
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1.0f};
};

} // namespace eng
