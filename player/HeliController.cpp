/*
 * Flies the helicopter from two stored stick readings. The stick events only record their axes;
 * fixedUpdate turns these into velocity and yaw, while update turns the visible parts once a
 * frame. A reading stays in force until the next event for its stick, and an ended event or
 * onDisable sets it to zero.
 */
#include "player/HeliController.h"

#include "core/SharedState.h"
#include "platform/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Joystick.h"

#include <algorithm>

namespace {
constexpr float kDegrees = 57.2957795f;
}

void HeliController::awake() {
    body_ = gameObject().getComponent<eng::RigidBody>();
}

void HeliController::onEnable() {
    if (eng::Joystick* stick = leftStick.get()) {
        // The handlers capture this, so the ids are kept for onDisable to remove them.
        subscriptions_[0] =
            stick->subscribeMoved([this](const std::string&, eng::Vec2 axes) { move_ = axes; });
        subscriptions_[1] = stick->subscribeEnded([this](const std::string&) { move_ = {}; });
    }
    if (eng::Joystick* stick = rightStick.get()) {
        subscriptions_[2] = stick->subscribeMoved(
            [this](const std::string&, eng::Vec2 axes) { turnAndLift_ = axes; });
        subscriptions_[3] =
            stick->subscribeEnded([this](const std::string&) { turnAndLift_ = {}; });
    }
}

void HeliController::onDisable() {
    if (eng::Joystick* stick = leftStick.get()) {
        stick->unsubscribe(subscriptions_[0]);
        stick->unsubscribe(subscriptions_[1]);
    }
    if (eng::Joystick* stick = rightStick.get()) {
        stick->unsubscribe(subscriptions_[2]);
        stick->unsubscribe(subscriptions_[3]);
    }
    std::fill(std::begin(subscriptions_), std::end(subscriptions_), -1);
    // No ended event can arrive after unsubscribing, so without this the helicopter would fly on
    // with the old input when enabled again.
    move_ = turnAndLift_ = eng::Vec2(0.0f);
}

void HeliController::fixedUpdate() {
    eng::RigidBody* body = body_.get();
    if (!body || !body->inWorld() || body->isKinematic()) {
        return;
    }
    const bool dead = HealthManagerShared::playerDead;
    const eng::Vec2 move = dead ? eng::Vec2(0.0f) : move_;
    const eng::Vec2 turnLift = dead ? eng::Vec2(0.0f) : turnAndLift_;
    eng::Vec3 forward = transform().forward();
    // Flattened so that forward flight stays level; climbing comes only from the right stick.
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : eng::kForward;
    const eng::Vec3 right(forward.z, 0.0f, -forward.x);
    const eng::Vec3 wanted = (forward * move.y + right * move.x) * flySpeed +
                             eng::Vec3(0.0f, turnLift.y * climbSpeed, 0.0f);
    // A response of 2.5 closes 5% of the gap in a 0.02 s step. The cap at 1 keeps a long step from
    // overshooting. With the sticks at zero, the same blend eases the helicopter into a hover.
    const float blend = std::min(1.0f, response * time().deltaTime);
    body->setVelocity(glm::mix(body->velocity(), wanted, blend));
    // Unlike the velocity, the turn follows the stick at once, and pitch and roll rates are held
    // at zero.
    body->setAngularVelocity({0.0f, turnLift.x * turnRate / kDegrees, 0.0f});
}

void HeliController::update() {
    rotorAngle_ = eng::repeat(rotorAngle_ + rotorSpeed * time().deltaTime, 360.0f);
    if (eng::GameObject* rotor = mainRotor.get()) {
        rotor->transform().setLocalEulerAngles({0.0f, rotorAngle_, 0.0f});
    }
    if (eng::GameObject* rotor = tailRotor.get()) {
        rotor->transform().setLocalEulerAngles({rotorAngle_, 0.0f, 0.0f});
    }
    if (eng::GameObject* part = tilt.get()) {
        part->transform().setLocalEulerAngles({move_.y * maxTilt, 0.0f, -move_.x * maxTilt});
    }
}

void HeliController::inspect(eng::Inspector& out) const {
    out.field("flySpeed", static_cast<double>(flySpeed));
    out.field("speed", static_cast<double>(body_ ? glm::length(body_->velocity()) : 0.0f));
}
