/*
 * Holds a capsule's measures as they were set and turns them into a Bullet shape for a given
 * scale. Each setter stores its value and then reports the change through shapeChanged(); signs
 * and scale are dealt with only in makeShape().
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletConvert.h"

#include <algorithm>

namespace eng {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        logWarning("capsule collider on \"" + gameObject().name() + "\": direction " +
                   std::to_string(axis) + " is not an axis (0, 1 or 2); Y is used");
        axis = 1;
    }
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::makeShape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    const float along = s[direction_];
    // The modulo picks the two other axes, and the larger scale wins. With radius 0.5, height 2,
    // direction 1 and scale (1, 3, 2), r is 1 and straight is 6 - 2 = 4.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float r = std::abs(radius_) * across;
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(0.0f, std::abs(height_) * along - 2.0f * r);
    std::unique_ptr<btCollisionShape> shape;
    switch (direction_) {
    case 0:
        shape = std::make_unique<btCapsuleShapeX>(r, straight);
        break;
    case 2:
        shape = std::make_unique<btCapsuleShapeZ>(r, straight);
        break;
    // Direction 1 lands here, as setDirection() lets nothing outside 0 to 2 through.
    default:
        shape = std::make_unique<btCapsuleShape>(r, straight);
        break;
    }
    return {std::move(shape), nullptr};
}

} // namespace eng
