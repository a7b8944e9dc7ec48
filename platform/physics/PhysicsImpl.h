#pragma once

// The Bullet side of PhysicsWorld; included by the physics sources only.
#include "platform/Handle.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class RigidBody;
class CharacterController;

namespace physics {

// Collision groups. Broadphase pairs need each side's group in the other's mask, so these decide
// which pairs Bullet looks at: static colliders never meet each other or kinematic bodies, trigger
// zones never meet each other, and character controllers meet static and kinematic colliders
// through their own sweeps only.
enum Group : int {
    kDynamic = 1 << 0,
    kStatic = 1 << 1,
    kKinematic = 1 << 2,
    kZone = 1 << 3,     // a trigger collider without a body
    kBodyZone = 1 << 4, // a trigger collider riding on a body
    kCharacter = 1 << 5,
    kQuery = 1 << 6, // ray casts and sweeps
};
int maskOf(int group);

inline std::uint64_t key(Handle h) {
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

struct Body;

// What a Bullet collision object stands for; its user pointer.
struct Proxy {
    Body* body = nullptr;                      // null for a character controller
    CharacterController* controller = nullptr; // set for a character controller
    ObjectRef owner;                           // the object that hears the callbacks
    Handle ownerHandle;
    // Trigger colliders only: the collider and its own object.
    Ref<Collider> trigger;
    ObjectRef triggerObject;
    bool isTrigger = false;
};

// One collider in a body: where it sits relative to the body's origin.
struct Part {
    Ref<Collider> collider;
    ObjectRef object;   // the collider's object
    btTransform offset; // in the body's frame, with the collider's centre
    bool onOwner = true;
};

// A trigger collider: its own collision object, riding on its body's pose.
struct Zone {
    Part part;
    ColliderShape shape;
    std::unique_ptr<btCollisionObject> object;
    Proxy proxy;
};

// The physics of one owner: a rigid body, or the static colliders of one object.
struct Body {
    ObjectRef owner;
    Ref<RigidBody> rigid; // empty for static colliders
    RigidBody* rigidRaw = nullptr;
    std::vector<Part> parts; // solid colliders, in the order of the compound's children
    std::vector<ColliderShape> shapes;
    std::unique_ptr<btCompoundShape> compound; // when the shape is not a single centred part
    std::unique_ptr<btCollisionShape> empty;   // a body with no solid collider
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btRigidBody> object; // null for an owner with trigger colliders only
    std::vector<std::unique_ptr<Zone>> zones;
    Proxy proxy;
    bool hasChildParts = false;
    int group = kStatic;
    bool hasMoved = false; // a static collider that has moved since it joined stands still no more
    // The local pose last read from or written to the transform, to notice teleports.
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The world pose last given to Bullet, for static colliders under moving parents.
    Vec3 worldPosition{0.0f};
    Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::size_t slot = 0; // index in Impl::bodies
};

// A pair of objects in touch, or an object in a trigger zone.
struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool trigger = false;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
// The keys of one step's pairs: an open-addressed table that keeps its memory from step to step
// (a node-based set would allocate for every pair on every step).
class PairSet {
public:
    // True when the key was not there yet.
    bool insert(const PairKey& k);
    bool contains(const PairKey& k) const;
    void erase(const PairKey& k);
    void clear();

private:
    struct Slot {
        PairKey key;
        std::uint8_t state = 0; // 0 empty, 1 used, 2 erased
    };
    std::size_t find(const PairKey& k) const; // the slot of k, or of the first free slot
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0; // used and erased slots
};

struct Pair {
    PairKey key;
    // Contacts: the two body objects; triggers: a is the zone's body object, b the other's.
    ObjectRef a;
    ObjectRef b;
    ObjectRef zoneObject; // triggers: the trigger collider's own object
    Vec3 point{0.0f};
    Vec3 normalOnA{0.0f};        // from b towards a
    Vec3 relativeVelocity{0.0f}; // a's minus b's
    bool gone = false;           // a side left the world while callbacks were going out
    bool entered = true;         // triggers: its enter has gone out (an exit may follow)
};

// A character controller's move began touching another object: both hear of it with the next
// step's contacts.
struct MoveContact {
    PairKey pair;
    std::uint64_t mover = 0; // the controller's object, one side of the pair
    ObjectRef moverObject;
    ObjectRef other;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};   // towards the controller
    Vec3 velocity{0.0f}; // the controller's, of that move
};

// A static collider that has not moved since it joined (the city) stands still: what a query
// met among those can be kept until one of them changes.
inline bool standsStill(const Proxy& proxy) {
    return !proxy.isTrigger && proxy.body && proxy.body->group == kStatic && !proxy.body->hasMoved;
}

// A collision object carries what a query's filter asks of every candidate: its owner and
// whether it stands still. Each shot's probe meets its own sphere and a few others every frame,
// and passes most over without reaching their proxies. Marked again when either changes.
inline void markForQueries(btCollisionObject& object, const Proxy& proxy) {
    object.setUserIndex(static_cast<int>(proxy.ownerHandle.slot));
    object.setUserIndex2(static_cast<int>(proxy.ownerHandle.generation));
    object.setUserIndex3(standsStill(proxy) ? 1 : 0);
}
// Whether the object was marked (Bullet starts the indices at -1), stands still, is owned by.
inline bool isMarked(const btCollisionObject& object) {
    return object.getUserIndex3() >= 0;
}
inline bool marksStill(const btCollisionObject& object) {
    return object.getUserIndex3() == 1;
}
inline bool marksOwner(const btCollisionObject& object, Handle owner) {
    return static_cast<std::uint32_t>(object.getUserIndex()) == owner.slot &&
           static_cast<std::uint32_t>(object.getUserIndex2()) == owner.generation;
}

// Which colliders a query tries: all, or only those that stand still, or only the others.
enum class Among { All, Still, Moving };

// Whether a collision object is among those a query tries.
inline bool isAmong(const btCollisionObject& object, Among among) {
    if (among == Among::All) {
        return true;
    }
    bool still = false;
    if (isMarked(object)) {
        still = marksStill(object);
    } else {
        const auto* proxy = static_cast<const Proxy*>(object.getUserPointer());
        still = proxy && standsStill(*proxy);
    }
    return still == (among == Among::Still);
}

// The latest changes to the colliders that stand still (static ones that have not moved since
// they joined): for each, the box it took or left. A line probe, a repeated ray or a standing
// character keeps what it met among those colliders and looks here for a change on its way.
class StillChanges {
public:
    static constexpr std::size_t kKept = 64;
    void note(const btCollisionObject& object);
    std::uint64_t count() const { return count_; }
    // Whether a change after the first `seen` touched the segment; true as well when some of
    // them are no longer kept.
    bool crossed(std::uint64_t seen, const btVector3& from, const btVector3& to) const;
    // The same for a change that overlapped a box.
    bool touched(std::uint64_t seen, const btVector3& low, const btVector3& high) const;

private:
    struct Box {
        btVector3 low, high;
    };
    // Whether one of the changes after the first `seen` meets; true when some are not kept.
    template <class Meets> bool anySince(std::uint64_t seen, Meets&& meets) const;
    std::array<Box, kKept> boxes_{};
    std::uint64_t count_ = 0;
};

} // namespace physics

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<physics::Body>> bodies;
    physics::StillChanges stillChanges;
    std::unordered_map<std::uint64_t, physics::Body*> byOwner;
    std::vector<Ref<RigidBody>> forced;
    std::vector<CharacterController*> controllers;

    // Pairs found in the last step, and their keys.
    std::vector<physics::Pair> pairs;
    physics::PairSet pairKeys;
    std::vector<physics::Pair> found;
    physics::PairSet foundKeys;
    bool dispatching = false;
    // The controllers' contacts since the last step, and those going out in this one (kept to
    // reuse their memory), with the pairs they told of.
    std::vector<physics::MoveContact> moveContacts;
    std::vector<physics::MoveContact> sendingMoves;
    std::vector<physics::PairKey> sentByMoves;

    void removeBody(physics::Body& body);
    // Removes the bodies of these objects and below; notes their owners and trigger colliders.
    void destroyAround(GameObject& scopeRoot, std::vector<std::uint64_t>& owners,
                       std::vector<std::uint64_t>& zones);
    // Ends the pairs of owners and trigger colliders that have left the world: trigger exits go
    // out at once, while the objects still exist.
    void dropGone(const std::vector<std::uint64_t>& owners,
                  const std::vector<std::uint64_t>& zones);
    physics::Body& createBody(GameObject& owner, RigidBody* rigid,
                              const std::vector<Collider*>& solid,
                              const std::vector<Collider*>& triggers, PhysicsWorld& physics);
    void addToWorld(physics::Body& body);
    void syncPoses();
    void writeBack();
    void collectPairs();
    void dispatchPairs();
    void dispatchMoveContacts();
    bool inContact(const physics::PairKey& key) const;
    // Whether an object still has a body, collider or character controller in the world.
    bool inWorld(std::uint64_t owner) const;
    bool hasController(std::uint64_t owner) const;
};

namespace physics {
// The pose of a collider relative to a body owner, with the collider's centre applied.
btTransform partOffset(const GameObject& owner, const GameObject& colliderObject, Vec3 center);
// Sends onContact to every shown, enabled component of an object.
void sendContact(GameObject* to, GameObject* other, Vec3 point, Vec3 normal, Vec3 relative);
} // namespace physics

} // namespace eng
