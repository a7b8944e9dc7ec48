/*
 * Keeps the scene's Transforms and the Bullet world in agreement, one fixed step at a time. Each
 * step first carries poses changed by the scene into Bullet, then simulates, writes the poses of
 * active dynamic bodies back, and last collects and dispatches the pairs. Each Body remembers the
 * pose last exchanged, which is how a move made by the scene is told from one made by the
 * simulation. Forces wait in their RigidBody until Bullet's callback at the start of the step. The
 * first move of a static body is also noted in stillChanges, on which kept ray answers depend.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"

namespace eng {

using namespace physics;

namespace physics {

// Bullet pairs two objects only if each one's mask names the other's group, so the table must stay
// symmetric: kZone names kCharacter and kCharacter names kZone. Every group names kQuery, or rays
// would miss it.
int maskOf(int group) {
    switch (group) {
    case kDynamic:
        return kDynamic | kStatic | kKinematic | kZone | kBodyZone | kCharacter | kQuery;
    case kStatic:
        return kDynamic | kBodyZone | kQuery;
    case kKinematic:
        return kDynamic | kZone | kBodyZone | kQuery;
    case kZone:
        return kDynamic | kKinematic | kCharacter | kQuery;
    case kBodyZone:
        return kDynamic | kStatic | kKinematic | kCharacter | kQuery;
    case kCharacter:
        return kDynamic | kZone | kBodyZone | kQuery;
    default:
        return kQuery;
    }
}

// The collider's pose as seen from the owner. With no rotation, an owner at (10, 0, 0), a collider
// object at (12, 0, 0) with scale 2 and a centre of (0, 1, 0) give an offset of (2, 2, 0). Scale
// moves the centre but is not part of the result.
btTransform partOffset(const GameObject& owner, const GameObject& colliderObject, Vec3 center) {
    const Transform& o = owner.transform();
    const Transform& c = colliderObject.transform();
    const Quat ownerInverse = glm::inverse(o.rotation());
    const Quat rotation = c.rotation();
    const Vec3 centre = c.position() + rotation * (center * c.lossyScale());
    return toBt(ownerInverse * (centre - o.position()), glm::normalize(ownerInverse * rotation));
}

} // namespace physics

PhysicsWorld::Impl::Impl() = default;

PhysicsWorld::Impl::~Impl() {
    // Relies on removeBody taking the body out of the list, or the loop would not end. It runs
    // here because the Bullet world, a member, still exists at this point.
    while (!bodies.empty()) {
        removeBody(*bodies.back());
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
    // The last argument asks for the call before the step's work, not after it. Bullet keeps this
    // as its user pointer, so the PhysicsWorld must stay at one address.
    impl_->world.setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar step) {
            static_cast<PhysicsWorld*>(w->getWorldUserInfo())->preTick(step);
        },
        this, true);
}

// Character controllers take their Bullet objects out in their own onDisable, before this runs.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (PhysicsWorld* existing = world.system<PhysicsWorld>()) {
        return *existing;
    }
    return *world.addSystem<PhysicsWorld>();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    // The world comes first: Bullet's setGravity writes to its bodies as well, so applyMaterial
    // has to have the last word.
    impl_->world.setGravity(toBt(gravity));
    for (const auto& body : impl_->bodies) {
        if (body->rigidRaw && body->object) {
            body->rigidRaw->applyMaterial();
        }
    }
}

int PhysicsWorld::collisionObjectCount() const {
    return impl_->world.getNumCollisionObjects();
}

// --- the step ---

void PhysicsWorld::fixedStep(World&, float step) {
    if (step <= 0.0f) {
        return;
    }
    step_ = step;
    ++steps_;
    impl_->syncPoses();
    // With the fixed step equal to the time passed, Bullet runs exactly one substep, so preTick
    // runs once and queued forces act once.
    bulletTime_.time([&] { impl_->world.stepSimulation(step, 1, step); });
    impl_->writeBack();
    impl_->collectPairs();
    impl_->dispatchPairs();
}

void PhysicsWorld::sceneUnloading(World&) {
    impl_->pairs.clear();
    impl_->pairKeys.clear();
    impl_->moveContacts.clear();
}

void PhysicsWorld::queueForce(RigidBody& rigid) {
    // The flag keeps a body from being listed twice in one step; preTick lowers it when it empties
    // the list.
    if (!rigid.forceQueued_) {
        rigid.forceQueued_ = true;
        impl_->forced.push_back(&rigid);
    }
}

void PhysicsWorld::preTick(float) {
    for (const Ref<RigidBody>& ref : impl_->forced) {
        RigidBody* rigid = ref.get();
        if (!rigid) {
            continue;
        }
        if (rigid->body_ && !rigid->isKinematic()) {
            // Bullet does not move a sleeping body, so it is woken before the force is added.
            rigid->body_->activate(true);
            rigid->body_->applyCentralForce(toBt(rigid->pendingForce_));
            rigid->body_->applyTorque(toBt(rigid->pendingTorque_));
        }
        // Cleared even when nothing was applied, so that a kinematic body does not store up force
        // for later.
        rigid->pendingForce_ = {};
        rigid->pendingTorque_ = {};
        rigid->forceQueued_ = false;
    }
    impl_->forced.clear();
    // Zones of a body take its pose before Bullet looks for overlaps in this step.
    for (const auto& body : impl_->bodies) {
        if (body->object && !body->zones.empty()) {
            const btTransform& pose = body->object->getWorldTransform();
            for (const auto& zone : body->zones) {
                zone->object->setWorldTransform(pose * zone->part.offset);
            }
        }
    }
}

void PhysicsWorld::Impl::syncPoses() {
    for (CharacterController* c : controllers) {
        c->followTransform();
    }
    for (const auto& ptr : bodies) {
        Body& body = *ptr;
        GameObject* owner = body.owner.get();
        if (!owner) {
            continue;
        }
        Transform& t = owner->transform();
        // writeBack stores the same local pose, so a body moved only by the simulation compares
        // equal here and is not taken for a teleport.
        bool moved =
            t.localPosition() != body.localPosition || t.localRotation() != body.localRotation;
        if (!moved && body.group != kDynamic && owner->parent()) {
            // Static colliders on the parts of a moving object (hit boxes) go where it goes.
            moved = t.position() != body.worldPosition || t.rotation() != body.worldRotation;
        }
        if (body.hasChildParts) {
            // Parts that move with an animation carry their colliders with them.
            bool changed = false;
            for (std::size_t i = 0; i < body.parts.size(); ++i) {
                Part& part = body.parts[i];
                Collider* c = part.collider.get();
                if (part.onOwner || !c || !part.object) {
                    continue;
                }
                const btTransform offset = partOffset(*owner, *part.object, c->center());
                if (!(offset == part.offset)) {
                    part.offset = offset;
                    // The false puts off the compound's bounds, which are worked out once after
                    // the loop instead of for each part.
                    body.compound->updateChildTransform(static_cast<int>(i), offset, false);
                    changed = true;
                }
            }
            if (changed) {
                body.compound->recalculateLocalAabb();
            }
            for (auto& zone : body.zones) {
                Collider* c = zone->part.collider.get();
                if (!zone->part.onOwner && c && zone->part.object) {
                    zone->part.offset = partOffset(*owner, *zone->part.object, c->center());
                }
            }
        }
        if (body.group == kKinematic || moved) {
            body.worldPosition = t.position();
            body.worldRotation = t.rotation();
            const btTransform pose = toBt(body.worldPosition, body.worldRotation);
            body.localPosition = t.localPosition();
            body.localRotation = t.localRotation();
            if (body.object) {
                // Both places matter to kept rays: one that hit the body may now pass, and one
                // that passed may now be blocked. Later moves are not noted, as hasMoved is then
                // set.
                const bool leavesStill = body.group == kStatic && !body.hasMoved;
                if (leavesStill) { // where it stood, and below where it goes
                    stillChanges.note(*body.object);
                    body.hasMoved = true;
                    markForQueries(*body.object, body.proxy);
                }
                body.object->setWorldTransform(pose);
                if (body.group == kDynamic) {
                    // A teleport: no sweep from the old place, velocity kept.
                    body.object->setInterpolationWorldTransform(pose);
                    body.object->activate(true);
                    // The previous pose is set to the new one as well, so that interpolation does
                    // not glide across the jump.
                    body.rigidRaw->previousPosition_ = t.position();
                    body.rigidRaw->previousRotation_ = t.rotation();
                } else if (body.group == kStatic) {
                    // Rays look objects up by their stored boxes, so the box must follow at once.
                    world.updateSingleAabb(body.object.get());
                    if (leavesStill) {
                        stillChanges.note(*body.object);
                    }
                }
            }
            // Bodies with a RigidBody have their zones placed in preTick instead.
            if (!body.rigidRaw) {
                for (auto& zone : body.zones) {
                    zone->object->setWorldTransform(pose * zone->part.offset);
                    world.updateSingleAabb(zone->object.get());
                }
            }
        }
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (const auto& ptr : bodies) {
        Body& body = *ptr;
        // Sleeping bodies have not moved, so their Transforms are left alone.
        if (body.group != kDynamic || !body.object->isActive()) {
            continue;
        }
        GameObject* owner = body.owner.get();
        if (!owner) {
            continue;
        }
        const btTransform& pose = body.object->getWorldTransform();
        Transform& t = owner->transform();
        if (body.rigidRaw->interpolate_) {
            // Must be read before the Transform is overwritten below.
            body.rigidRaw->previousPosition_ = t.position();
            body.rigidRaw->previousRotation_ = t.rotation();
        }
        t.setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
        // Read back rather than computed, since under a parent the local pose differs from
        // Bullet's world pose. Without this, syncPoses would see a move on the next step.
        body.localPosition = t.localPosition();
        body.localRotation = t.localRotation();
    }
}

} // namespace eng
