#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>

class btRigidBody;

namespace eng {

class PhysicsWorld;

// How addForce changes the motion: a force or an acceleration acts over the next physics step;
// an impulse or a velocity change acts at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (world axes).
enum RigidBodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A physical body made of the colliders on its object and on children without a body of their
// own. A dynamic body is moved by the simulation and writes its pose to the transform after each
// step; a kinematic one follows its transform and pushes dynamic bodies aside. Setting the
// transform of a dynamic body teleports it (keeping its velocity). The body's origin is its
// centre of mass.
//
//   onEnable   the body joins the physics world at its object's pose
//   onDisable  it leaves at once (hidden, disabled or removed); shown again it starts at rest
class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass);
    // Slowing per second of the velocity (0: none), and of the angular velocity.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t constraints);
    void setFreezeRotation(bool freeze);

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;
    void wakeUp();
    // In the physics world now (shown, enabled and built).
    bool inWorld() const { return body_ != nullptr; }

    // Drawing between steps: with interpolation on, the shown pose lies between the poses of the
    // last two steps by how far the game time stands past the last one, so motion looks smooth
    // at any frame rate (it trails the simulation by up to one step). The transform itself
    // always holds the pose of the last step.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate);
    Vec3 shownPosition() const;
    Quat shownRotation() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    void applyMaterial(); // mass, drag, gravity and constraints onto the Bullet body
    float linearDamping(float drag) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    std::uint32_t constraints_ = kFreezeNone;

    PhysicsWorld* physics_ = nullptr;
    btRigidBody* body_ = nullptr;
    Vec3 localInertia_{1.0f};
    // Set before the body joins the world (or kept while it is rebuilt), given to it on joining.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Forces of this step, applied inside the physics step (Bullet clears its own each step).
    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
    bool forceQueued_ = false;
    bool interpolate_ = false;
    // The pose of the step before the last, for interpolation.
    Vec3 previousPosition_{0.0f};
    Quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace eng
