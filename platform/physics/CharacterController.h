#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class PhysicsWorld;
namespace physics {
struct PairKey;
enum class Among;
} // namespace physics

// Which sides the last move touched something on.
enum CollisionFlags : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// An upright capsule for the walking forms, moved by the game rather than by forces: move()
// slides along walls, climbs steps up to stepOffset, and keeps to the ground when walking down
// slopes and steps. It stands in the physics world as a kinematic body, so dynamic bodies bump
// into it and trigger zones see it. Touching something new in a move sends onContact to both
// objects with the contacts of the next physics step (for a move in update, the first step of
// a later frame; for one in fixedUpdate, the step that follows it), so no callback runs inside
// the caller's move. The capsule's feet are at the object's position minus nothing:
// `center` is where its middle sits in the object's frame.
//
//   onEnable   joins the physics world at the object's position
//   onDisable  leaves it at once
class CharacterController : public Component {
public:
    CharacterController();
    ~CharacterController() override;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    float slopeLimit = 45.0f; // degrees; steeper ground is a wall
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;

    // Moves by a displacement this frame; returns the CollisionFlags of the move.
    std::uint32_t move(Vec3 motion);
    // Moves at a horizontal speed (units per second) for this frame, with gravity; returns
    // whether it stands on the ground.
    bool simpleMove(Vec3 speed);
    bool isGrounded() const { return grounded_; }
    std::uint32_t collisionFlags() const { return flags_; }
    // Of the last move, per second of game time.
    Vec3 velocity() const { return velocity_; }

    void onEnable() override;
    void onDisable() override;

    // Whether a controller's last move touched the other object of the pair.
    static bool touching(const std::vector<CharacterController*>& controllers,
                         const physics::PairKey& pair);
    // Puts the capsule where the object now stands (the object may have been moved directly).
    void followTransform();

    struct Body;

private:
    struct Hit;
    struct Path;
    struct Met;
    struct RepeatedQuery;
    struct Repeated;

    void rebuild();
    // The steps of a move, in order. Each sweep moves the path's capsule and notes what it met.
    Vec3 pushOut(Vec3 middle);
    bool sweep(Path& path, Vec3 displacement, Hit& hit) const;
    float lift(Path& path, Vec3 across, bool wasGrounded) const;
    void slide(Path& path, Vec3 across);
    void settle(Path& path, float drop, float snap);
    void report(const Path& path);
    bool onEdge(const Hit& hit, float walkable) const;
    // One sweep or overlap test among some of the colliders, and the same kept for a repeat.
    Met sweepAmong(Vec3 pos, Vec3 displacement, physics::Among among) const;
    Met overlapAmong(Vec3 middle, physics::Among among) const;
    template <class Test> Met repeated(RepeatedQuery& kept, Vec3 from, Vec3 to, Test&& test) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 center_{0.0f, 1.0f, 0.0f};
    bool grounded_ = false;
    std::uint32_t flags_ = kCollidedNone;
    Vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<Body> body_;
    std::vector<std::uint64_t> touching_;
    std::unique_ptr<Repeated> repeated_;
};

} // namespace eng
