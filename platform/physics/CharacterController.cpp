#include "platform/physics/CharacterController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace eng {

using namespace physics;

struct CharacterController::Body {
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btRigidBody> object;
    Proxy proxy;
};

struct CharacterController::Hit {
    const Proxy* other = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float fraction = 1.0f;
};

// One move under way: where the capsule's middle is, and what its sweeps met on the way.
struct CharacterController::Path {
    Vec3 pos{0.0f};
    std::vector<Hit> hits;
};

namespace {

void place(btCollisionObject& object, Vec3 middle) {
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(middle)));
}

bool contains(const std::vector<std::uint64_t>& keys, std::uint64_t k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Whether a collision object belongs to the controller's own object or its parts (hit boxes on a
// robot's limbs must not stop its own walk).
bool ownPart(const btCollisionObject* object, const GameObject& controllerObject) {
    const auto* proxy = static_cast<const Proxy*>(object->getUserPointer());
    for (GameObject* o = proxy ? proxy->owner.get() : nullptr; o; o = o->parent()) {
        if (o == &controllerObject) {
            return true;
        }
    }
    return false;
}

// The nearest solid collider along a sweep of the capsule, leaving out its own body and triggers.
struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
    SweepHit(const btCollisionObject* own, const GameObject& owner, btVector3 from, btVector3 to,
             Among tried)
        : ClosestConvexResultCallback(from, to), self(own), controllerObject(owner), among(tried) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kDynamic | kStatic | kKinematic | kCharacter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse() &&
               ClosestConvexResultCallback::needsCollision(proxy) && isAmong(*object, among) &&
               !ownPart(object, controllerObject);
    }
    // A surface the capsule slides along or moves away from does not stop it: without this a
    // wall it stands against would block a sweep straight down.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        const btVector3 dir = (m_convexToWorld - m_convexFromWorld).normalized();
        if (n.dot(dir) > -1e-3f) {
            return 1.0f;
        }
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    const btCollisionObject* self;
    const GameObject& controllerObject;
    Among among;
};

// Deepest overlap of the capsule with a solid collider, to push it out before moving.
struct Overlap : btCollisionWorld::ContactResultCallback {
    Overlap(const btCollisionObject* own, const GameObject& owner, Among tried)
        : self(own), controllerObject(owner), among(tried) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kDynamic | kStatic | kKinematic | kCharacter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse() &&
               ContactResultCallback::needsCollision(proxy) && isAmong(*object, among) &&
               !ownPart(object, controllerObject);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < depth) {
            depth = cp.getDistance();
            // The normal points from the other object towards the first one.
            push = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const btCollisionObject* self;
    const GameObject& controllerObject;
    Among among;
    float depth = 0.0f;
    btVector3 push{0, 0, 0};
};

} // namespace

// What a sweep met, or the deepest overlap a test found.
struct CharacterController::Met {
    bool found = false;
    const btCollisionObject* object = nullptr; // sweeps: the collider met
    float fraction = 1.0f;                     // sweeps: how far along
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0}; // sweeps: the surface's; overlaps: the way out
    float depth = 0.0f;        // overlaps: the deepest, negative
};

// A standing character sweeps down from the same place every frame and tests the same overlap:
// from the second time in a row, what the colliders that stand still gave (the city) is kept
// until one of them changes across the swept box, and only the others are tried. Between a
// still and a moving collider met at exactly the same point, the still one counts as met.
struct CharacterController::RepeatedQuery {
    Vec3 from{0.0f}, to{0.0f};
    int repeats = 0; // 0: nothing known; 1: tested once; 2: the still part kept
    std::uint64_t changesSeen = 0;
    Met still;
};
struct CharacterController::Repeated {
    RepeatedQuery sweep, overlap;
};

CharacterController::CharacterController() : repeated_(std::make_unique<Repeated>()) {}
CharacterController::~CharacterController() = default;

void CharacterController::setRadius(float radius) {
    radius_ = std::max(0.01f, radius);
    rebuild();
}

void CharacterController::setHeight(float height) {
    height_ = std::max(0.02f, height);
    rebuild();
}

void CharacterController::setCenter(Vec3 center) {
    center_ = center;
    followTransform();
}

void CharacterController::onEnable() {
    physics_ = &PhysicsWorld::of(world());
    rebuild();
}

void CharacterController::onDisable() {
    if (!physics_ || !body_) {
        return;
    }
    auto& impl = physics_->impl();
    impl.world.removeRigidBody(body_->object.get());
    body_.reset();
    std::erase(impl.controllers, this);
    touching_.clear();
    impl.dropGone({key(gameObject().handle())}, {});
}

void CharacterController::rebuild() {
    if (!isActiveAndEnabled() || !physics_) {
        return;
    }
    *repeated_ = {}; // a new capsule meets things anew
    auto& impl = physics_->impl();
    if (body_) {
        impl.world.removeRigidBody(body_->object.get());
    } else {
        impl.controllers.push_back(this);
        body_ = std::make_unique<Body>();
    }
    const float r = radius_;
    body_->shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, height_ - 2.0f * r));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body_->shape.get());
    body_->object = std::make_unique<btRigidBody>(info);
    body_->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->object->setActivationState(DISABLE_DEACTIVATION);
    body_->proxy.controller = this;
    body_->proxy.owner = &gameObject();
    body_->proxy.ownerHandle = gameObject().handle();
    body_->object->setUserPointer(&body_->proxy);
    markForQueries(*body_->object, body_->proxy);
    followTransform();
    impl.world.addRigidBody(body_->object.get(), kCharacter, maskOf(kCharacter));
}

void CharacterController::followTransform() {
    if (!body_) {
        return;
    }
    const Vec3 middle = transform().position() + transform().rotation() * center_;
    body_->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(middle)));
    if (body_->object->getBroadphaseHandle()) {
        physics_->impl().world.updateSingleAabb(body_->object.get());
    }
}

bool CharacterController::touching(const std::vector<CharacterController*>& controllers,
                                   const PairKey& pair) {
    for (const CharacterController* c : controllers) {
        const std::uint64_t own = key(c->gameObject().handle());
        const std::uint64_t other = own == pair.a ? pair.b : own == pair.b ? pair.a : 0;
        if (other &&
            std::find(c->touching_.begin(), c->touching_.end(), other) != c->touching_.end()) {
            return true;
        }
    }
    return false;
}

std::uint32_t CharacterController::move(Vec3 motion) {
    if (!body_) {
        return kCollidedNone;
    }
    const Vec3 offset = transform().rotation() * center_;
    const Vec3 start = transform().position() + offset;
    const bool wasGrounded = grounded_;
    const Vec3 across{motion.x, 0.0f, motion.z};
    grounded_ = false;
    flags_ = kCollidedNone;

    Path path{pushOut(start), {}};
    Hit hit;
    if (motion.y > 0.0f && sweep(path, {0.0f, motion.y, 0.0f}, hit)) {
        flags_ |= kCollidedAbove;
    }
    const float lifted = lift(path, across, wasGrounded);
    slide(path, across);
    // Down: the fall of this move, the lift, and (when walking on the ground) a snap that keeps
    // the feet on slopes and steps down.
    const float fall = motion.y < 0.0f ? -motion.y : 0.0f;
    settle(path, fall + lifted, wasGrounded && motion.y <= 0.0f ? stepOffset : 0.0f);

    place(*body_->object, path.pos);
    physics_->impl().world.updateSingleAabb(body_->object.get());
    transform().setPosition(path.pos - offset);
    const float dt = time().deltaTime;
    velocity_ = dt > 0.0f ? (path.pos - start) / dt : Vec3(0.0f);
    report(path);
    return flags_;
}

// Out of anything the capsule was pushed into (a body moved onto it, a teleport).
Vec3 CharacterController::pushOut(Vec3 middle) {
    for (int i = 0; i < 4; ++i) {
        const Met overlap = repeated(repeated_->overlap, middle, middle,
                                     [&](Among among) { return overlapAmong(middle, among); });
        if (overlap.depth >= -1e-4f) {
            break;
        }
        middle += toVec(overlap.normal) * (-overlap.depth + 1e-3f);
    }
    return middle;
}

// Sweeps from the path's position along a displacement; moves up to the first solid collider,
// short by the skin, and returns whether there was one.
bool CharacterController::sweep(Path& path, Vec3 displacement, Hit& hit) const {
    const float length = glm::length(displacement);
    if (length < 1e-6f) {
        return false;
    }
    const Met met = repeated(repeated_->sweep, path.pos, path.pos + displacement, [&](Among among) {
        return sweepAmong(path.pos, displacement, among);
    });
    if (!met.found) {
        path.pos += displacement;
        return false;
    }
    const Vec3 dir = displacement / length;
    const float travel = std::max(0.0f, length * met.fraction - skinWidth);
    path.pos += dir * travel;
    hit.other = static_cast<const Proxy*>(met.object->getUserPointer());
    hit.point = toVec(met.point);
    Vec3 n = toVec(met.normal);
    n = glm::length(n) > 1e-6f ? glm::normalize(n) : -dir;
    hit.normal = glm::dot(n, dir) > 0.0f ? -n : n;
    hit.fraction = met.fraction;
    path.hits.push_back(hit);
    return true;
}

CharacterController::Met CharacterController::sweepAmong(Vec3 pos, Vec3 displacement,
                                                         Among among) const {
    const btTransform from(btQuaternion::getIdentity(), toBt(pos));
    const btTransform to(btQuaternion::getIdentity(), toBt(pos + displacement));
    SweepHit result(body_->object.get(), gameObject(), from.getOrigin(), to.getOrigin(), among);
    physics_->impl().world.convexSweepTest(body_->shape.get(), from, to, result, 0.0f);
    Met met;
    if (result.hasHit()) {
        met.found = true;
        met.object = result.m_hitCollisionObject;
        met.fraction = result.m_closestHitFraction;
        met.point = result.m_hitPointWorld;
        met.normal = result.m_hitNormalWorld;
    }
    return met;
}

CharacterController::Met CharacterController::overlapAmong(Vec3 middle, Among among) const {
    place(*body_->object, middle);
    Overlap overlap(body_->object.get(), gameObject(), among);
    physics_->impl().world.contactTest(body_->object.get(), overlap);
    Met met;
    met.depth = overlap.depth;
    met.normal = overlap.push;
    met.found = overlap.depth < 0.0f;
    return met;
}

template <class Test>
CharacterController::Met CharacterController::repeated(RepeatedQuery& kept, Vec3 from, Vec3 to,
                                                       Test&& test) const {
    if (kept.repeats == 0 || kept.from != from || kept.to != to) {
        kept.from = from;
        kept.to = to;
        kept.repeats = 1;
        return test(Among::All);
    }
    const StillChanges& changes = physics_->impl().stillChanges;
    if (kept.repeats == 2 && kept.changesSeen != changes.count()) {
        // The capsule's box at both ends holds all it can meet.
        btVector3 lowFrom, highFrom, lowTo, highTo;
        body_->shape->getAabb(btTransform(btQuaternion::getIdentity(), toBt(from)), lowFrom,
                              highFrom);
        body_->shape->getAabb(btTransform(btQuaternion::getIdentity(), toBt(to)), lowTo, highTo);
        lowFrom.setMin(lowTo);
        highFrom.setMax(highTo);
        if (changes.touched(kept.changesSeen, lowFrom, highFrom)) {
            kept.repeats = 1;
        }
    }
    if (kept.repeats == 1) {
        kept.still = test(Among::Still);
        kept.repeats = 2;
    }
    kept.changesSeen = changes.count();
    const Met moving = test(Among::Moving);
    const bool stillFirst =
        kept.still.found &&
        (!moving.found || kept.still.fraction < moving.fraction ||
         (kept.still.fraction == moving.fraction && kept.still.depth <= moving.depth));
    return stillFirst ? kept.still : moving;
}

// Lifts by the step height before walking on the ground, so a kerb is climbed rather than hit;
// returns how far it went up.
float CharacterController::lift(Path& path, Vec3 across, bool wasGrounded) const {
    if (!wasGrounded || glm::length(across) <= 1e-6f || stepOffset <= 0.0f) {
        return 0.0f;
    }
    const float before = path.pos.y;
    Hit hit;
    sweep(path, {0.0f, stepOffset, 0.0f}, hit);
    return path.pos.y - before;
}

// Walks across, sliding along what it meets.
void CharacterController::slide(Path& path, Vec3 across) {
    Vec3 remaining = across;
    Hit hit;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
        if (!sweep(path, remaining, hit)) {
            break;
        }
        flags_ |= kCollidedSides;
        Vec3 n = hit.normal;
        n.y = 0.0f; // walls stop the walk; they never lift it
        if (glm::length(n) < 1e-4f) {
            break;
        }
        n = glm::normalize(n);
        const Vec3 left = remaining * (1.0f - hit.fraction);
        remaining = left - n * glm::dot(left, n);
        remaining.y = 0.0f;
    }
}

// Comes down by the drop (the fall and the lift) and the snap; lands on walkable ground, and
// without ground in reach leaves the snap out.
void CharacterController::settle(Path& path, float drop, float snap) {
    const float down = drop + snap;
    if (down <= 0.0f) {
        return;
    }
    const Vec3 before = path.pos;
    Hit hit;
    if (!sweep(path, {0.0f, -down, 0.0f}, hit)) {
        path.pos = before - Vec3(0.0f, drop, 0.0f); // walks off the edge without the snap
        return;
    }
    const float walkable = std::cos(glm::radians(slopeLimit));
    if (hit.normal.y >= walkable || (hit.normal.y > 0.0f && onEdge(hit, walkable))) {
        grounded_ = true;
        flags_ |= kCollidedBelow;
    } else {
        flags_ |= kCollidedSides;
    }
}

// The round foot meets the rim of a kerb with a steep normal; it stands on it when the surface
// just past the rim, seen from above, is walkable.
bool CharacterController::onEdge(const Hit& hit, float walkable) const {
    const Vec3 inwards{-hit.normal.x, 0.0f, -hit.normal.z};
    if (glm::length(inwards) < 1e-4f) {
        return false;
    }
    const Vec3 probe = hit.point + glm::normalize(inwards) * 0.02f + Vec3(0.0f, 0.05f, 0.0f);
    auto below = physics_->raycast(probe, {0, -1, 0}, 0.1f, QueryTriggers::Ignore);
    return below && below->normal.y >= walkable;
}

// Notes what the move touches, and queues a contact for each object it begins to touch; they
// go out with the next physics step's contacts, after the step, like a rigid body's. The
// proxies belong to bodies that may leave the world before then: the queue keeps references.
void CharacterController::report(const Path& path) {
    auto& impl = physics_->impl();
    const std::uint64_t own = key(gameObject().handle());
    std::vector<std::uint64_t> now;
    for (const Hit& h : path.hits) {
        if (!h.other) {
            continue;
        }
        const std::uint64_t other = key(h.other->ownerHandle);
        if (other == own || contains(now, other)) {
            continue;
        }
        now.push_back(other);
        const PairKey pair{std::min(own, other), std::max(own, other), false};
        if (!contains(touching_, other) && !impl.inContact(pair)) {
            impl.moveContacts.push_back(
                {pair, own, &gameObject(), h.other->owner, h.point, h.normal, velocity_});
        }
    }
    touching_ = std::move(now);
}

bool CharacterController::simpleMove(Vec3 speed) {
    const float dt = time().deltaTime;
    const float gravity = physics_ ? physics_->gravity().y : -9.81f;
    // On the ground a small downward speed keeps the feet pressed to it.
    fallSpeed_ = grounded_ ? gravity * dt : fallSpeed_ + gravity * dt;
    move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) {
        fallSpeed_ = 0.0f;
    }
    return grounded_;
}

} // namespace eng
