/*
 * Keeps a sphere's radius and builds the Bullet shape for it at a given scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletConvert.h"

#include <algorithm>

namespace eng {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::makeShape(Vec3 scale) const {
    // Signs are dropped, so mirrored objects work: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const Vec3 s = glm::abs(scale);
    const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return {std::make_unique<btSphereShape>(r), nullptr};
}

} // namespace eng
