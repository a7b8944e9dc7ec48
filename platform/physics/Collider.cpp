/*
 * Passes collider changes on to the physics world, whose refresh rebuilds the affected bodies. The
 * setters go through shapeChanged, which does nothing for an inactive collider, while onEnable and
 * onDisable refresh unconditionally.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

void Collider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        shapeChanged();
    }
}

void Collider::onEnable() {
    PhysicsWorld::of(world()).refresh(gameObject());
}

void Collider::onDisable() {
    PhysicsWorld::of(world()).refresh(gameObject());
}

void Collider::shapeChanged() {
    if (isActiveAndEnabled()) {
        PhysicsWorld::of(world()).refresh(gameObject());
    }
}

} // namespace eng
