#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletConvert.h"

namespace eng {

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::makeShape(Vec3 scale) const {
    // A negative scale or size mirrors the box, which is still the same box.
    const Vec3 half = glm::abs(size_ * scale) * 0.5f;
    return {std::make_unique<btBoxShape>(physics::toBt(half)), nullptr};
}

} // namespace eng
