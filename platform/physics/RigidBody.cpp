/*
 * Holds a body's settings and motion in plain fields and passes them to its Bullet body when it
 * has one. Property setters store their value first and then go through applyMaterial, so the
 * fields remain the source from which a Bullet body can be set up. Velocities live in Bullet while
 * a dynamic body exists and in the fields otherwise, and the getters and setters choose by the
 * same test. Forces and accelerations add up in pending sums that the physics world is asked to
 * apply in its step, while impulses and velocity changes alter the velocity at once.
 */
#include "platform/physics/RigidBody.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsImpl.h"

#include <cmath>

namespace eng {

using physics::toBt;
using physics::toVec;

void RigidBody::onEnable() {
    physics_ = &PhysicsWorld::of(world());
    physics_->refresh(gameObject());
    if (pendingForce_ != Vec3(0.0f) || pendingTorque_ != Vec3(0.0f)) {
        physics_->queueForce(*this); // added before the body joined the world
    }
}

void RigidBody::onDisable() {
    if (physics_) {
        // The refresh runs before the velocities are cleared, because these fields can also hold a
        // body's velocity while it is rebuilt; cleared first, they could be filled again.
        physics_->refresh(gameObject());
    }
    // Shown again, the body starts at rest where its transform then stands.
    velocity_ = {};
    angularVelocity_ = {};
}

void RigidBody::setMass(float mass) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // masses. Later code divides by the mass, so it must stay positive.
    if (!(mass > 0.0f)) {
        logWarning("rigid body on \"" + gameObject().name() + "\": mass " + std::to_string(mass) +
                   " is not positive; 1 is used");
        mass = 1.0f;
    }
    mass_ = mass;
    // Inertia grows with mass, so it is worked out again from the shape before applyMaterial
    // passes both on. A kinematic body has zero mass in Bullet; for it the new value is only
    // stored.
    if (body_ && !kinematic_) {
        btVector3 inertia(0, 0, 0);
        body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        localInertia_ = toVec(inertia);
        applyMaterial();
    }
}

void RigidBody::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    applyMaterial();
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    applyMaterial();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    applyMaterial();
}

void RigidBody::setConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    applyMaterial();
}

void RigidBody::setFreezeRotation(bool freeze) {
    // Only the three rotation bits change. With position X frozen (1), freezing gives 1 | 56 = 57
    // and releasing gives 1 again. Releasing also frees a rotation axis that was frozen by itself.
    setConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) {
        return;
    }
    // The flag changes before refilter runs, so the world sees the new kind of body.
    kinematic_ = kinematic;
    if (body_ && physics_) {
        physics_->refilter(*this);
    }
}

// Drag slows a velocity by the factor 1 / (1 + drag * step) each step; Bullet's damping d slows
// it by (1 - d) ^ step, so d = 1 - (1 + drag * step) ^ (-1 / step).
float RigidBody::linearDamping(float drag) const {
    // The world's step is used once it is known, the default 0.02 s before that. With drag 1 and
    // step 0.02, d = 1 - 1.02 ^ -50, about 0.628; one step then keeps 0.372 ^ 0.02, about 0.98 of
    // the velocity, which is 1 / 1.02.
    const float step = physics_ ? physics_->step_ : 0.02f;
    if (drag <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

void RigidBody::applyMaterial() {
    if (!body_) {
        return;
    }
    if (kinematic_) {
        // Bullet treats zero mass as immovable by forces, which a body that follows its transform
        // needs.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setGravity(btVector3(0, 0, 0));
        return;
    }
    body_->setMassProps(mass_, toBt(localInertia_));
    body_->setDamping(linearDamping(drag_), linearDamping(angularDrag_));
    auto factor = [&](std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return btVector3(constraints_ & x ? 0.0f : 1.0f, constraints_ & y ? 0.0f : 1.0f,
                         constraints_ & z ? 0.0f : 1.0f);
    };
    // The factors must be set before the velocities below are multiplied by them: 0 on a frozen
    // axis, 1 on a free one.
    body_->setLinearFactor(factor(kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body_->setAngularFactor(factor(kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    // Bullet's factors scale forces and impulses only; a frozen axis also loses its velocity.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
    body_->setGravity(useGravity_ && physics_ ? toBt(physics_->gravity()) : btVector3(0, 0, 0));
    // setMassProps changes only the inertia about the local axes; this brings the world-space
    // tensor in line with it at the body's present rotation.
    body_->updateInertiaTensor();
    // A sleeping body is not simulated, so without waking it a change of gravity or constraints
    // would go unnoticed.
    body_->activate(true);
}

Vec3 RigidBody::velocity() const {
    return body_ && !kinematic_ ? toVec(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
    if (body_ && !kinematic_) {
        // The factor zeroes frozen axes here too, since Bullet would accept a velocity along them.
        body_->setLinearVelocity(toBt(velocity) * body_->getLinearFactor());
        body_->activate(true);
    } else {
        velocity_ = velocity;
    }
}

Vec3 RigidBody::angularVelocity() const {
    return body_ && !kinematic_ ? toVec(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    if (body_ && !kinematic_) {
        body_->setAngularVelocity(toBt(velocity) * body_->getAngularFactor());
        body_->activate(true);
    } else {
        angularVelocity_ = velocity;
    }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (kinematic_) {
        return; // kinematic bodies follow their transform only
    }
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
        // Pending values are forces, so an acceleration is multiplied by the mass at the time of
        // the call: 3 on a mass of 2 adds 6. Several calls before a step add up.
        pendingForce_ += mode == ForceMode::Force ? force : force * mass_;
        if (physics_) {
            physics_->queueForce(*this);
        }
        break;
    case ForceMode::Impulse:
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. Going through setVelocity keeps
        // frozen axes still and wakes the body.
        setVelocity(velocity() + force / mass_);
        break;
    case ForceMode::VelocityChange:
        setVelocity(velocity() + force);
        break;
    }
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (kinematic_) {
        return;
    }
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
        // An acceleration turns by the inertia about each local axis; near enough for game use.
        pendingTorque_ += mode == ForceMode::Force ? torque : torque * localInertia_;
        if (physics_) {
            physics_->queueForce(*this);
        }
        break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        Vec3 change = torque;
        if (mode == ForceMode::Impulse && body_) {
            // The world-space inverse inertia turns an angular impulse into a change of angular
            // velocity, taking the body's present rotation into account.
            change = toVec(body_->getInvInertiaTensorWorld() * toBt(torque));
        }
        setAngularVelocity(angularVelocity() + change);
        break;
    }
    }
}

void RigidBody::setInterpolate(bool interpolate) {
    interpolate_ = interpolate;
    // Both ends of the blend start at the current pose, so switching on does not draw the body
    // sliding in from an old one.
    previousPosition_ = transform().position();
    previousRotation_ = transform().rotation();
}

Vec3 RigidBody::shownPosition() const {
    const Vec3 now = transform().position();
    if (!interpolate_ || !body_ || kinematic_) {
        return now;
    }
    // With x at 1 a step ago, 3 now and a fixedInterpolation of 0.25, the shown x is 1.5.
    return glm::mix(previousPosition_, now, clamp01(time().fixedInterpolation));
}

Quat RigidBody::shownRotation() const {
    const Quat now = transform().rotation();
    if (!interpolate_ || !body_ || kinematic_) {
        return now;
    }
    return slerp(previousRotation_, now, time().fixedInterpolation);
}

bool RigidBody::isSleeping() const {
    return body_ && !kinematic_ && !body_->isActive();
}

void RigidBody::wakeUp() {
    if (body_) {
        body_->activate(true);
    }
}

} // namespace eng
