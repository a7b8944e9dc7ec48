/*
 * Drives a vehicle by rewriting its body's velocity. In each fixed step the springs add a vertical
 * acceleration, then the drive splits the velocity into parts along and across the heading,
 * changes both and writes them back. The order matters: holdOnSprings refreshes the ground
 * contacts that drive and placeWheels read, and placeWheels spins the wheels by the speed that
 * drive has just stored. Subclasses supply the pedals and steering through driveInput.
 */
#include "player/GroundVehicle.h"

#include "core/SharedState.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTravel = 0.5f; // how far below its rest a wheel still feels the ground
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
// What leaves tyre marks: a sideways slide faster than a full turn at town speed makes, or a
// hard stop, above walking pace.
constexpr float kSkidSlide = 1.6f;      // units a second across the heading
constexpr float kSkidSpeed = 4.0f;      // units a second along it
constexpr float kSkidBrakeInput = 0.5f; // share of full brake
} // namespace

void GroundVehicle::awake() {
    body_ = gameObject().getComponent<eng::RigidBody>();
}

void GroundVehicle::fixedUpdate() {
    eng::RigidBody* body = body_.get();
    if (!body || !body->inWorld() || body->isKinematic()) {
        return;
    }
    const float dt = time().deltaTime;
    holdOnSprings(*body);
    // Death swaps the controls for neutral pedals and a held hand brake, so a moving vehicle slows
    // to a stop instead of keeping its last command.
    DriveInput in = HealthManagerShared::playerDead ? DriveInput{} : driveInput();
    if (HealthManagerShared::playerDead) {
        in.handBrake = true;
    }
    drive(*body, in, dt);
    placeWheels(dt);
}

void GroundVehicle::holdOnSprings(eng::RigidBody& body) {
    eng::PhysicsWorld* physics = world().system<eng::PhysicsWorld>();
    // Sized before any early return, because placeWheels indexes it for every wheel.
    groundDistance_.assign(wheels.size(), -1.0f);
    wheelsOnGround_ = 0;
    if (!physics || wheels.empty()) {
        return;
    }
    // Worked per unit of mass, as the result is applied as an acceleration. A springFrequency of 6
    // gives omega 9.42, stiffness 88.8 and damping 18.8.
    const float omega = 2.0f * kPi * springFrequency / 4.0f;
    const float stiffness = omega * omega;
    const float damping = 2.0f * omega;
    const float verticalSpeed = body.velocity().y;
    float lift = 0.0f;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const eng::Vec3 from = transform().transformPoint(wheels[i].mount);
        const auto hit =
            physics->raycast(from, -eng::kUp, rideHeight + kTravel, eng::QueryTriggers::Ignore);
        if (!hit) {
            continue;
        }
        groundDistance_[i] = hit->distance;
        ++wheelsOnGround_;
        // Negative when the ground is further away than rideHeight: a hit at 1.0 with a ride
        // height of 0.8 gives -0.2, which lowers the lift.
        const float compression = rideHeight - hit->distance;
        lift += stiffness * compression - damping * verticalSpeed;
    }
    if (wheelsOnGround_ == 0) {
        return;
    }
    // Each touching wheel carries its share of the weight; a wheel in the air carries nothing.
    const float share = static_cast<float>(wheelsOnGround_) / static_cast<float>(wheels.size());
    const float gravity = -physics->gravity().y;
    // With every wheel touching at rideHeight and no vertical speed, lift is 0 and the gravity
    // term alone carries the weight, so that is where the body rests.
    float accel = lift / static_cast<float>(wheels.size()) + gravity * share;
    // The ground can push the body up but never pull it down.
    accel = std::max(accel, 0.0f);
    body.addForce({0.0f, accel, 0.0f}, eng::ForceMode::Acceleration);
}

void GroundVehicle::drive(eng::RigidBody& body, const DriveInput& in, float dt) {
    eng::Vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : eng::kForward;
    // Level and of unit length like forward: heading (0, 0, 1) gives (1, 0, 0).
    const eng::Vec3 right(forward.z, 0.0f, -forward.x);
    const eng::Vec3 velocity = body.velocity();
    float along = glm::dot(velocity, forward);
    float across = glm::dot(velocity, right);
    const bool onGround = wheelsOnGround_ > 0;
    const float pedal = std::clamp(in.throttle, -1.0f, 1.0f);
    const bool hardBrake = std::abs(pedal) >= kSkidBrakeInput && pedal * along < 0.0f;
    skidding_ = onGround && (std::abs(across) > kSkidSlide ||
                             ((hardBrake || in.handBrake) && std::abs(along) > kSkidSpeed));

    if (onGround) {
        const float top = topSpeed * in.boost;
        const float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
        // The 0.5 margin lets a nearly stopped vehicle pull away at once; rolling back faster than
        // that, it brakes first.
        if (throttle > 0.0f && along >= -0.5f) {
            // Pulls hardest from rest and fades out towards the top speed.
            const float pull = acceleration * in.boost * throttle * (1.0f - along / top);
            // At half of top speed the pull is half of acceleration. Above top speed, as when
            // boost drops, the pull is 0 and the present speed is kept rather than cut.
            along = std::min(along + std::max(pull, 0.0f) * dt, std::max(along, top));
        } else if (throttle < 0.0f && along > 0.5f) {
            along = std::max(0.0f, along - brakeDeceleration * -throttle * dt);
        } else if (throttle > 0.0f) {
            along = std::min(0.0f, along + brakeDeceleration * throttle * dt);
        } else if (throttle < 0.0f) {
            along = std::max(-reverseSpeed, along + acceleration * throttle * dt);
        } else {
            along = eng::moveTowards(along, 0.0f, coastDeceleration * dt);
        }
        if (in.handBrake) {
            along = eng::moveTowards(along, 0.0f, brakeDeceleration * 0.6f * dt);
        }
        const float gripNow = in.handBrake ? handBrakeGrip : grip;
        // In a 0.02 s step a grip of 12 keeps 76% of the slide and a hand brake grip of 2 keeps
        // 96%. The floor of 0 stops a long step from reversing the slide.
        across *= std::max(0.0f, 1.0f - gripNow * dt);
    }
    forwardSpeed_ = along;
    // The vertical speed goes back unchanged, so driving does not disturb the springs or a fall.
    body.setVelocity(forward * along + right * across + eng::Vec3(0.0f, velocity.y, 0.0f));

    // Steering takes a quarter of a second from centre to full, for both the turn and the drawn
    // wheels.
    steeringShown_ =
        eng::moveTowards(steeringShown_, std::clamp(in.steering, -1.0f, 1.0f), 4.0f * dt);
    float yaw = 0.0f;
    if (onGround) {
        // Turning needs the wheels to roll; backing up turns the other way.
        const float rolling = std::clamp(std::abs(along) / fullTurnSpeed, 0.0f, 1.0f);
        const float direction = along < 0.0f ? -1.0f : 1.0f;
        // With the defaults, full steering at 3 units a second turns at 45 degrees a second, half
        // of turnRate.
        yaw = steeringShown_ * turnRate * rolling * direction;
    }
    body.setAngularVelocity({0.0f, yaw / kDegrees, 0.0f});
}

void GroundVehicle::placeWheels(float dt) {
    // Speed over radius is radians a second, hence kDegrees; wrapping keeps the angle small
    // however long the drive.
    wheelSpin_ = eng::repeat(wheelSpin_ + forwardSpeed_ / wheelRadius * kDegrees * dt, 360.0f);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        eng::GameObject* visual = wheels[i].visual.get();
        if (!visual) {
            continue;
        }
        const float drop = groundDistance_[i] >= 0.0f ? groundDistance_[i] : rideHeight + kTravel;
        eng::Vec3 at = wheels[i].mount;
        // The wheel's centre sits one radius above the ground: at a drop of 0.8 and a radius of
        // 0.35 it is 0.45 below the mount.
        at.y -= drop - wheelRadius;
        visual->transform().setLocalPosition(at);
        const float steer = wheels[i].steers ? steeringShown_ * 30.0f : 0.0f;
        visual->transform().setLocalEulerAngles({wheelSpin_, steer, 0.0f});
    }
}

void GroundVehicle::inspect(eng::Inspector& out) const {
    out.field("speed", static_cast<double>(forwardSpeed_));
    out.field("wheelsOnGround", static_cast<double>(wheelsOnGround_));
}
