#pragma once

#include "platform/physics/Collider.h"

namespace eng {

// A sphere of `radius` around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape makeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace eng
