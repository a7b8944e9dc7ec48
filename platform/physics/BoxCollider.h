#pragma once

#include "platform/physics/Collider.h"

namespace eng {

// A box of `size` (edge lengths in the object's frame) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    ColliderShape makeShape(Vec3 scale) const override;

private:
    Vec3 size_{1.0f};
};

} // namespace eng
