#pragma once

#include "platform/EngineSystem.h"
#include "platform/Geometry.h"
#include "platform/LibraryTimer.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Camera;
class CharacterController;
class GameObject;
class RigidBody;
class World;

// The physics service of a world, on Bullet. One Bullet step per engine fixed step (0.02 s of
// game time; none while the time scale is 0). Each step:
//   1. kinematic bodies and static colliders take their transform's pose; a dynamic body whose
//      transform was set since the last step is teleported there;
//   2. Bullet steps once; forces added since the last step act during it;
//   3. dynamic bodies write their pose to their transform;
//   4. contact and trigger callbacks go out (see Component):
//      - onContact once when two objects begin touching, to the components of both; first
//        those the character controllers' moves began since the last step, as they came;
//      - onTriggerEnter when an object begins to overlap a trigger collider, onTriggerStay on
//        every step while it overlaps (the entering step included), onTriggerExit when it stops
//        overlapping or leaves the world (then only the side still there hears it).
//      Callbacks reach the object carrying the rigid body of each collider, or the collider's own
//      object when it has none; a trigger collider's own object hears its trigger callbacks too.
//      The object passed along is the other side's body object, chosen the same way.
// Bodies, colliders and character controllers join and leave the world from their onEnable and
// onDisable, so a removed or hidden object is out of the world at once. After moving a physics
// object to another parent, call refresh on it.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics service; made on first use when the application has not added one.
    static PhysicsWorld& of(World& world);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // The nearest collider along a ray (direction need not be unit length), within maxDistance;
    // a collider the ray starts inside is not hit. A ray cast from within an object of its own
    // (a shot's probe from its centre) names it as `startsInside`: its colliders, which the ray
    // could not hit anyway, are then passed over without being tested. The bodies of objects
    // tagged `passOverTag` (shots in flight, for an aim) are passed over as if they were not
    // there.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                      QueryTriggers triggers = QueryTriggers::Hit,
                                      const GameObject* startsInside = nullptr,
                                      std::string_view passOverTag = {}) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      QueryTriggers triggers = QueryTriggers::Hit) const;
    // A ray cast again and again along one straight line, each time from further along it: a
    // shot's probe every frame, triggers hit. What it meets among the colliders that stand
    // still (static ones that have not moved since they joined: the city) is found once, for
    // the whole line, and kept until one of them is added, moved or removed across the rest of
    // the way; only the others are tried at each cast. A cast off the line, or along another
    // direction, starts a new line.
    struct LineProbe {
        Vec3 start{0.0f};
        Vec3 unit{0.0f};
        bool known = false;
        std::uint64_t changesSeen = 0;
        std::optional<RaycastHit> still; // its distance counts from `start`
    };
    std::optional<RaycastHit> probe(LineProbe& line, Vec3 origin, Vec3 direction, float maxDistance,
                                    const GameObject* startsInside) const;
    // A ray cast again and again from one place, the same way, as far (a standing player's
    // aim, a still camera's line of sight). From its second cast in a row, what it meets among
    // the colliders that stand still is kept until one of them is added, moved or removed
    // across its way, and only the others are tried. A cast that differs in anything starts
    // afresh, at the cost of a plain cast. Between two colliders met at exactly the same
    // distance, one still and one not, the still one counts as met.
    struct RepeatedRay {
        Vec3 origin{0.0f};
        Vec3 unit{0.0f};
        float reach = 0.0f;
        QueryTriggers triggers = QueryTriggers::Hit;
        const GameObject* startsInside = nullptr;
        std::string passOverTag;
        int repeats = 0; // 0: nothing known; 1: cast once; 2: the still part kept
        std::uint64_t changesSeen = 0;
        std::optional<RaycastHit> still;
    };
    std::optional<RaycastHit> raycast(RepeatedRay& kept, Vec3 origin, Vec3 direction,
                                      float maxDistance, QueryTriggers triggers,
                                      const GameObject* startsInside = nullptr,
                                      std::string_view passOverTag = {}) const;
    // A ray from the camera through a screen point (pixels, origin at the top left).
    std::optional<RaycastHit> raycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                                Vec2 screenSize, float maxDistance = kUnlimited,
                                                QueryTriggers triggers = QueryTriggers::Hit) const;

    // Rebuilds the physical bodies around an object after its colliders, bodies or parent
    // changed. Components call it themselves; call it after setParent on a physics object.
    void refresh(GameObject& object);

    // Bullet objects in the world (bodies, static colliders, trigger zones, controllers).
    int collisionObjectCount() const;
    int stepCount() const { return steps_; }
    // Bullet's own simulation steps, timed when switched on.
    LibraryTimer& bulletTime() { return bulletTime_; }

    void fixedStep(World& world, float step) override;
    // Forgets every contact and overlap without callbacks: the scene's objects are going.
    void sceneUnloading(World& world) override;

    struct Impl; // the Bullet side, for the physics sources

private:
    friend class RigidBody;
    friend class CharacterController;

    Impl& impl() const { return *impl_; }

    void queueForce(RigidBody& body);
    void refilter(RigidBody& body); // after a kinematic switch
    void preTick(float step);

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float step_ = 0.02f;
    int steps_ = 0;
    LibraryTimer bulletTime_;
};

} // namespace eng
