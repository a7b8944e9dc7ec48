#pragma once

#include "platform/Math.h"

#include <cstdint>

namespace eng {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one object, local to its parent. World values are computed
// through the parent chain when asked for and kept until this transform or one above it
// changes: most objects are asked far more often than they move.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++version_;
    }
    void setLocalRotation(Quat r) {
        localRotation_ = glm::normalize(r);
        ++version_;
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++version_;
    }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = fromEuler(degrees);
        ++version_;
    }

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
    // The world pose as last worked out, and what it was worked out from: this transform's
    // version and the stamp of the parent's pose. Every working-out takes a stamp no other has
    // had, so a changed parent, or a new one, always shows.
    struct WorldPose {
        std::uint64_t stamp = 0; // 0: never worked out
        std::uint64_t parentStamp = 0;
        std::uint32_t version = 0;
        Mat4 matrix{1.0f};
        Quat rotation = kIdentity;
    };
    const WorldPose& worldPose() const;

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1.0f};
    std::uint32_t version_ = 0; // counts the changes of the local values
    mutable WorldPose world_;
};

} // namespace eng
