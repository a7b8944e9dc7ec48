#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>

class btCollisionShape;

namespace eng {

class PhysicsWorld;

// A Bullet shape made by a collider, with whatever it borrows kept alive alongside it.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const void> keepAlive;
};

// The shape of an object for the physics world. A collider belongs to the physical body of the
// nearest object up its parent chain that carries an enabled RigidBody (a child collider joins
// that body); with none it is static. A trigger collider reports overlaps instead of colliding.
// Hiding the object or disabling the collider takes it out of the physics world at once.
//
//   onEnable   the collider joins the physics world (its body is rebuilt)
//   onDisable  the collider leaves it
class Collider : public Component {
public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    void onEnable() override;
    void onDisable() override;
    void inspect(Inspector& out) const override { out.field("enabled", enabled()); }

    // The shape in the collider's own frame, scaled by the object's world scale; its `center`
    // is applied by the physics world. An empty shape means the collider has nothing to add.
    virtual ColliderShape makeShape(Vec3 scale) const = 0;

protected:
    // A setting that changes the shape: the body is rebuilt when the collider is in the world.
    void shapeChanged();

private:
    Vec3 center_{0.0f};
    bool isTrigger_ = false;
};

} // namespace eng
