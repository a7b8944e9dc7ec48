/*
 * Measures a vehicle's speed before physics steps and sets its damage switch from it.
 */
#include "combat/RamSpeed.h"

#include "combat/DamageHandler.h"
#include "platform/GameObject.h"
#include "platform/physics/RigidBody.h"

void RamSpeed::fixedUpdate() {
    eng::RigidBody* body = body_.get(gameObject());
    DamageHandler* damage = damage_.get(gameObject());
    if (!body || !damage) {
        return;
    }
    // The length ignores direction, so reversing or sliding fast arms the damage too.
    speed_ = glm::length(body->velocity());
    damage->inHitCondition = speed_ >= minimumSpeed;
}

void RamSpeed::inspect(eng::Inspector& out) const {
    out.field("speed", static_cast<double>(speed_));
}
