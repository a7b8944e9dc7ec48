#pragma once

#include "platform/physics/Collider.h"

namespace eng {

// A capsule around `center`: `height` is the whole length from cap to cap along `direction`
// (0: X, 1: Y, 2: Z), `radius` that of its caps. A height below two radii is a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape makeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace eng
