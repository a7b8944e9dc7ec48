/*
 * Converts between an object's local values and world space through its chain of parents. The
 * setters store local values only and raise `version_`; worldPose() compares that and the parent's
 * stamp with what its kept pose was built from, and works the pose out again on a difference.
 * Nothing is pushed down to children: they notice a change when next asked.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>

namespace eng {
namespace {
const Transform* parentOf(const GameObject& owner) {
    return owner.parent() ? &owner.parent()->transform() : nullptr;
}

// Shared by all transforms so that no two poses carry the same stamp; the first given out is 1,
// leaving 0 for "no parent" and "never worked out".
std::atomic<std::uint64_t> gLastStamp{0};
} // namespace

const Transform::WorldPose& Transform::worldPose() const {
    const Transform* parent = parentOf(owner_);
    // Brings the whole chain above up to date first, so the stamp compared below is current.
    const WorldPose* above = parent ? &parent->worldPose() : nullptr;
    const std::uint64_t parentStamp = above ? above->stamp : 0;
    // If the parent's pose goes from stamp 7 to 9, a child still holding 7 fails this test, though
    // its own version is unchanged.
    if (world_.stamp != 0 && world_.version == version_ && world_.parentStamp == parentStamp) {
        return world_;
    }
    // The same sums, in the same order, as working it out afresh each time gave.
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    world_.matrix = above ? above->matrix * local : local;
    world_.rotation = above ? glm::normalize(above->rotation * localRotation_) : localRotation_;
    world_.version = version_;
    world_.parentStamp = parentStamp;
    world_.stamp = gLastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    return world_;
}

Vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parentOf(owner_) ? worldPose().rotation : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* parent = parentOf(owner_);
    // A product per axis, which leaves out any shear that turned, unevenly scaled parents put in
    // the matrix.
    return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* parent = parentOf(owner_);
    localPosition_ = parent ? parent->inverseTransformPoint(world) : world;
    ++version_;
}

void Transform::setRotation(Quat world) {
    const Transform* parent = parentOf(owner_);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
    ++version_;
}

void Transform::setPositionAndRotation(Vec3 world, Quat rotation) {
    setPosition(world);
    setRotation(rotation);
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(direction) > 1e-6f) {
        setRotation(lookRotation(direction, worldUp));
    }
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat delta = fromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        setLocalRotation(localRotation_ * delta);
    } else {
        setRotation(delta * rotation());
    }
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

Mat4 Transform::localToWorld() const {
    return worldPose().matrix;
}

} // namespace eng
