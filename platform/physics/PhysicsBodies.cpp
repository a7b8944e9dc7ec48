// Building the Bullet side of bodies and colliders from the components of an object tree.
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

namespace eng {

using namespace physics;

namespace {

// The highest object up the chain that carries a rigid body: every collider whose body may change
// lies below it.
GameObject& scopeOf(GameObject& object) {
    // Takes the last match on the way up, not the nearest: with bodies on both a tank and its
    // turret, a change to the turret rebuilds from the tank. Disabled bodies count too, since
    // their colliders pass to a higher body or become static. With no body at all the scope is the
    // object itself.
    GameObject* scope = &object;
    for (GameObject* o = &object; o; o = o->parent()) {
        if (o->getComponent<RigidBody>()) {
            scope = o;
        }
    }
    return *scope;
}

struct Wanted {
    GameObject* owner = nullptr;
    RigidBody* rigid = nullptr;
    std::vector<Collider*> solid;
    std::vector<Collider*> triggers;
};

// Walks down the tree carrying the nearest enabled rigid body, and files each live collider under
// its owner. A hidden or departing object cuts off its whole subtree, which then stays out of the
// world after destroyAround.
void collect(GameObject& object, RigidBody* rigid, std::vector<Wanted>& wanted) {
    if (object.isBeingRemoved() || !object.activeInHierarchy()) {
        return;
    }
    RigidBody* own = object.getComponent<RigidBody>();
    if (own && own->isActiveAndEnabled()) {
        rigid = own;
    }
    GameObject& owner = rigid ? rigid->gameObject() : object;
    // Makes the entry on first use. The reference holds only until the next push_back into wanted,
    // so it is used at once.
    auto entry = [&]() -> Wanted& {
        for (Wanted& w : wanted) {
            if (w.owner == &owner) {
                return w;
            }
        }
        wanted.push_back({&owner, rigid, {}, {}});
        return wanted.back();
    };
    // False when the object's own body is disabled, since rigid is then an ancestor's or null. An
    // enabled one gets its entry even without colliders.
    if (rigid == own && own) {
        entry();
    }
    for (Collider* c : object.getComponents<Collider>()) {
        if (c->isActiveAndEnabled()) {
            (c->isTrigger() ? entry().triggers : entry().solid).push_back(c);
        }
    }
    for (GameObject* child : object.children()) {
        collect(*child, rigid, wanted);
    }
}

} // namespace

// Tears down the whole scope before building again, because a collider may have changed owner,
// then strikes from both lists whatever came back. With owners A and B before and only A after, B
// is left for dropGone to end its pairs. Pairs are keyed by handles, so those of A carry over the
// rebuild. dropGone runs last because its exit callbacks may change the world again.
void PhysicsWorld::refresh(GameObject& object) {
    GameObject& scope = scopeOf(object);
    std::vector<std::uint64_t> owners;
    std::vector<std::uint64_t> zones;
    impl_->destroyAround(scope, owners, zones);
    std::vector<Wanted> wanted;
    collect(scope, nullptr, wanted);
    for (const Wanted& w : wanted) {
        const Body& body = impl_->createBody(*w.owner, w.rigid, w.solid, w.triggers, *this);
        std::erase(owners, key(w.owner->handle()));
        for (const auto& zone : body.zones) {
            std::erase(zones, key(zone->proxy.trigger.handle()));
        }
    }
    if (!owners.empty() || !zones.empty()) {
        impl_->dropGone(owners, zones);
    }
}

void PhysicsWorld::Impl::destroyAround(GameObject& scopeRoot, std::vector<std::uint64_t>& owners,
                                       std::vector<std::uint64_t>& zones) {
    // The keys are copied first, as removeBody erases the map entry and destroys the body with its
    // zones.
    if (auto it = byOwner.find(key(scopeRoot.handle())); it != byOwner.end()) {
        owners.push_back(it->first);
        for (const auto& zone : it->second->zones) {
            zones.push_back(key(zone->proxy.trigger.handle()));
        }
        removeBody(*it->second);
    }
    for (GameObject* child : scopeRoot.children()) {
        destroyAround(*child, owners, zones);
    }
}

void PhysicsWorld::Impl::removeBody(Body& body) {
    // The departure of a still collider is noted here, as addToWorld notes its arrival, so queries
    // can tell that kept results are stale.
    if (body.group == kStatic && !body.hasMoved && body.object) {
        stillChanges.note(*body.object);
    }
    for (auto& zone : body.zones) {
        world.removeCollisionObject(zone->object.get());
    }
    if (body.object) {
        world.removeRigidBody(body.object.get());
    }
    // A dynamic body's velocities are saved in the component and createBody restores them, so a
    // rebuild does not stop it. The object is not null here, because createBody gives every rigid
    // body at least an empty shape.
    if (RigidBody* rigid = body.rigid.get()) {
        if (!rigid->kinematic_) {
            rigid->velocity_ = toVec(body.object->getLinearVelocity());
            rigid->angularVelocity_ = toVec(body.object->getAngularVelocity());
        }
        rigid->body_ = nullptr;
    }
    byOwner.erase(key(body.proxy.ownerHandle));
    // Removal fills the gap with the last body: taking out slot 0 of three moves slot 2 into slot
    // 0. The slot is copied beforehand because that move assignment destroys body.
    const std::size_t slot = body.slot;
    if (slot + 1 != bodies.size()) {
        bodies[slot] = std::move(bodies.back());
        bodies[slot]->slot = slot;
    }
    bodies.pop_back();
}

Body& PhysicsWorld::Impl::createBody(GameObject& owner, RigidBody* rigid,
                                     const std::vector<Collider*>& solid,
                                     const std::vector<Collider*>& triggers,
                                     PhysicsWorld& physics) {
    auto made = std::make_unique<Body>();
    Body& body = *made;
    body.owner = &owner;
    body.rigid = rigid;
    body.rigidRaw = rigid;
    // Stays valid while bodies grows or is reordered, since each Body has its own allocation.
    body.proxy.body = &body;
    body.proxy.owner = &owner;
    body.proxy.ownerHandle = owner.handle();
    const bool dynamic = rigid && !rigid->isKinematic();

    for (Collider* c : solid) {
        if (dynamic && dynamic_cast<MeshCollider*>(c)) {
            logWarning("mesh collider on \"" + c->gameObject().name() +
                       "\" left out: meshes collide on static and kinematic bodies only");
            continue;
        }
        ColliderShape shape = c->makeShape(c->transform().lossyScale());
        if (!shape.shape) {
            continue;
        }
        GameObject& where = c->gameObject();
        // parts and shapes share their indices, so a collider is either added to both or skipped
        // for both.
        body.parts.push_back({c, &where, partOffset(owner, where, c->center()), &where == &owner});
        body.hasChildParts = body.hasChildParts || &where != &owner;
        body.shapes.push_back(std::move(shape));
    }
    const btTransform pose = toBt(owner.transform().position(), owner.transform().rotation());
    body.worldPosition = owner.transform().position();
    body.worldRotation = owner.transform().rotation();
    body.localPosition = owner.transform().localPosition();
    body.localRotation = owner.transform().localRotation();

    // A Bullet shape carries no offset, so only a lone part at identity is used directly; a centre
    // of (0, 1, 0) already needs a compound. The compound merely points at its children, which
    // body.shapes owns.
    if (body.parts.size() == 1 && body.parts[0].onOwner &&
        body.parts[0].offset == btTransform::getIdentity()) {
        body.shape = body.shapes[0].shape.get();
    } else if (!body.parts.empty()) {
        body.compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
        for (std::size_t i = 0; i < body.parts.size(); ++i) {
            body.compound->addChildShape(body.parts[i].offset, body.shapes[i].shape.get());
        }
        body.shape = body.compound.get();
    } else if (rigid) {
        // A body without colliders still falls and carries its trigger zones.
        body.empty = std::make_unique<btEmptyShape>();
        body.shape = body.empty.get();
    }

    if (body.shape) {
        // Bullet takes zero mass to mean static, so a dynamic body of mass 0 gets 0.0001 instead.
        const float mass = dynamic ? std::max(rigid->mass(), 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic && !body.empty) {
            body.shape->calculateLocalInertia(mass, inertia);
        } else if (dynamic) {
            inertia = btVector3(mass, mass, mass) * 0.4f; // a unit sphere's
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape, inertia);
        info.m_startWorldTransform = pose;
        body.object = std::make_unique<btRigidBody>(info);
        body.object->setUserPointer(&body.proxy);
        if (rigid) {
            rigid->physics_ = &physics;
            rigid->body_ = body.object.get();
            rigid->previousPosition_ = owner.transform().position();
            rigid->previousRotation_ = owner.transform().rotation();
            rigid->localInertia_ = toVec(inertia);
            if (dynamic) {
                // Fast small bodies (shots) sweep a sphere instead of tunnelling through walls.
                btVector3 lo, hi;
                // The thinnest half extent sets the limits: with 0.5, 0.1 and 1.0, a step longer
                // than 0.1 is swept with a sphere of radius 0.08. The floor of 0.01 matters
                // because a zero threshold turns sweeping off in Bullet.
                body.shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                const float smallest = std::max(0.01f, half[half.minAxis()]);
                body.object->setCcdMotionThreshold(smallest);
                body.object->setCcdSweptSphereRadius(smallest * 0.8f);
                body.object->setLinearVelocity(toBt(rigid->velocity_));
                body.object->setAngularVelocity(toBt(rigid->angularVelocity_));
            }
        }
        addToWorld(body);
    }

    for (Collider* c : triggers) {
        ColliderShape shape = c->makeShape(c->transform().lossyScale());
        if (!shape.shape) {
            continue;
        }
        auto zone = std::make_unique<Zone>();
        GameObject& where = c->gameObject();
        zone->part = {c, &where, partOffset(owner, where, c->center()), &where == &owner};
        body.hasChildParts = body.hasChildParts || &where != &owner;
        zone->shape = std::move(shape);
        zone->object = std::make_unique<btCollisionObject>();
        zone->object->setCollisionShape(zone->shape.shape.get());
        zone->object->setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (rigid ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        // A zone keeps watching bodies that have fallen asleep inside it.
        zone->object->setActivationState(DISABLE_DEACTIVATION);
        zone->object->setWorldTransform(pose * zone->part.offset);
        // Copied from the body so both carry the same ownerHandle, by which collectPairs skips a
        // body meeting its own zone. The trigger fields must be set before markForQueries, which
        // reads isTrigger.
        zone->proxy = body.proxy;
        zone->proxy.isTrigger = true;
        zone->proxy.trigger = c;
        zone->proxy.triggerObject = &where;
        zone->object->setUserPointer(&zone->proxy);
        markForQueries(*zone->object, zone->proxy);
        if (body.object) {
            zone->object->setIgnoreCollisionCheck(body.object.get(), true);
        }
        const int group = rigid ? kBodyZone : kZone;
        world.addCollisionObject(zone->object.get(), group, maskOf(group));
        body.zones.push_back(std::move(zone));
    }

    body.slot = bodies.size();
    byOwner[key(owner.handle())] = &body;
    bodies.push_back(std::move(made));
    return body;
}

// Also serves refilter, whose object may come from another group, so the kinematic and dynamic
// branches clear each other's flags.
void PhysicsWorld::Impl::addToWorld(Body& body) {
    RigidBody* rigid = body.rigidRaw;
    btRigidBody& object = *body.object;
    if (!rigid) {
        body.group = kStatic;
    } else if (rigid->isKinematic()) {
        body.group = kKinematic;
        object.setCollisionFlags(
            (object.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
            ~btCollisionObject::CF_STATIC_OBJECT);
        object.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.group = kDynamic;
        object.setCollisionFlags(
            object.getCollisionFlags() &
            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // Forced because setActivationState does not leave DISABLE_DEACTIVATION, which a formerly
        // kinematic object still has.
        object.forceActivationState(ACTIVE_TAG);
        object.setDeactivationTime(0);
    }
    // Set before addRigidBody, which would otherwise give a dynamic body the world's gravity.
    object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&object, body.group, maskOf(body.group));
    if (body.group == kStatic) {
        // Colliders on the parts of an object move with its animation: never taken as still.
        body.hasMoved = body.hasChildParts;
        stillChanges.note(object);
    }
    // Comes after group and hasMoved are settled, since the still mark is worked out from both.
    markForQueries(object, body.proxy);
    if (rigid) {
        rigid->applyMaterial();
    }
}

void PhysicsWorld::refilter(RigidBody& rigid) {
    auto it = impl_->byOwner.find(key(rigid.gameObject().handle()));
    if (it == impl_->byOwner.end() || !it->second->object) {
        return;
    }
    Body& body = *it->second;
    // Meshes that were left out of a dynamic body, or a mesh now dynamic: rebuild instead.
    bool hasMesh = false;
    for (Collider* c : rigid.gameObject().getComponents<Collider>()) {
        hasMesh = hasMesh || dynamic_cast<MeshCollider*>(c);
    }
    if (hasMesh || body.hasChildParts) {
        // removeBody saves these velocities and createBody restores them for a dynamic body, so
        // clearing them here makes the rebuilt body start at rest.
        rigid.body_->setLinearVelocity(btVector3(0, 0, 0));
        rigid.body_->setAngularVelocity(btVector3(0, 0, 0));
        refresh(rigid.gameObject());
        return;
    }
    // Bullet fixes the group and mask when an object is added, so a new group means taking it out
    // and adding it again.
    impl_->world.removeRigidBody(body.object.get());
    body.object->setLinearVelocity(btVector3(0, 0, 0));
    body.object->setAngularVelocity(btVector3(0, 0, 0));
    // removeBody does not run on this path, so the component's saved velocities are cleared
    // directly.
    rigid.velocity_ = {};
    rigid.angularVelocity_ = {};
    btVector3 inertia(0, 0, 0);
    if (!rigid.isKinematic()) {
        body.shape->calculateLocalInertia(std::max(rigid.mass(), 1e-4f), inertia);
    }
    rigid.localInertia_ = toVec(inertia);
    // A kinematic body takes its transform from now on; the pose it had carries over.
    body.object->setInterpolationWorldTransform(body.object->getWorldTransform());
    impl_->addToWorld(body);
}

} // namespace eng
