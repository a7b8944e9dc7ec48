/*
 * Turns joystick events into walking. The subscriptions made in onEnable() store the latest axes
 * in `stick_`, and update() reads them each frame, choosing between keyWalk() for keys and a
 * camera-relative walk for a thumb or for Down. Either way the result is a horizontal velocity,
 * which then drives the animation and, with the fall speed added, the character controller.
 */
#include "player/RobotWalker.h"

#include "core/SharedState.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDeadZone = 0.05f;

} // namespace

void RobotWalker::awake() {
    controller_ = gameObject().getComponent<eng::CharacterController>();
    animator_ = gameObject().getComponent<eng::Animator>();
}

void RobotWalker::onEnable() {
    if (eng::Joystick* stick = joystick.get()) {
        movedId_ =
            stick->subscribeMoved([this](const std::string&, eng::Vec2 axes) { stick_ = axes; });
        endedId_ = stick->subscribeEnded([this](const std::string&) { stick_ = eng::Vec2(0.0f); });
    }
}

void RobotWalker::onDisable() {
    if (eng::Joystick* stick = joystick.get()) {
        stick->unsubscribe(movedId_);
        stick->unsubscribe(endedId_);
    }
    // The end event can no longer arrive once unsubscribed, so the axes are cleared here;
    // otherwise the robot would walk on by itself when enabled again.
    movedId_ = endedId_ = -1;
    stick_ = eng::Vec2(0.0f);
}

void RobotWalker::update() {
    const float dt = time().deltaTime;
    eng::Vec3 move(0.0f);
    // The length test also protects the normalize calls below from a zero vector.
    const bool canWalk = !HealthManagerShared::playerDead && glm::length(stick_) > 0.05f;
    const eng::Joystick* stick = joystick.get();
    // Down on the keys fails this test and so takes the camera-relative branch.
    const bool byKeys = stick && stick->heldByKeys() && stick_.y > -kDeadZone;
    // Releasing the side key, or leaving key control, restarts the turn ramp from its slow rate.
    if (!canWalk || !byKeys || std::abs(stick_.x) <= kDeadZone) {
        keyTurnHeld_ = 0.0f;
    }
    if (canWalk && byKeys) {
        move = keyWalk(dt);
    } else if (canWalk) {
        // Up on the stick walks away from the camera, right walks to its right.
        eng::Vec3 forward = eng::kForward;
        if (const eng::GameObject* camera = viewCamera.get()) {
            forward = camera->transform().forward();
        }
        // The camera's pitch is removed so that looking down does not slow the walk. A camera
        // looking straight down leaves almost no length, and the world's forward is used instead.
        forward.y = 0.0f;
        forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : eng::kForward;
        // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
        const eng::Vec3 right(forward.z, 0.0f, -forward.x);
        // Longer input is cut to length 1, so a diagonal is no faster, while a half tilt keeps its
        // length and walks at 3 of 6 units a second.
        const eng::Vec2 axes = glm::length(stick_) > 1.0f ? glm::normalize(stick_) : stick_;
        move = (right * axes.x + forward * axes.y) * walkSpeed;
        const eng::Quat facing =
            eng::lookRotation(glm::normalize(right * axes.x + forward * axes.y));
        transform().setRotation(eng::rotateTowards(transform().rotation(), facing, turnSpeed * dt));
    }
    speed_ = glm::length(move);
    if (eng::Animator* animator = animator_.get()) {
        // The walk blends in with the speed; the robot always walks the way it faces.
        const float walking = walkSpeed > 0.0f ? std::min(1.0f, speed_ / walkSpeed) : 0.0f;
        animator->setFloat("vertical", 2.0f * walking, 0.1f, dt);
    }
    eng::CharacterController* controller = controller_.get();
    if (!controller) {
        // Without a controller the robot is moved directly, with no falling and no collision.
        transform().setPosition(transform().position() + move * dt);
        return;
    }
    // Counted as positive downwards, hence the minus sign in the move. It returns to zero on the
    // ground, so each fall starts from rest.
    fallSpeed_ = controller->isGrounded() ? 0.0f : fallSpeed_ + gravity * dt;
    controller->move((move - eng::Vec3(0.0f, fallSpeed_, 0.0f)) * dt);
}

eng::Vec3 RobotWalker::keyWalk(float dt) {
    if (std::abs(stick_.x) > kDeadZone) {
        keyTurnHeld_ += dt;
        // With the defaults, 0.2 of 0.4 seconds gives a ramp of 0.5 and a rate of 30 + 60 * 0.5 =
        // 60 degrees a second. A ramp time of zero means the full rate at once and avoids a
        // division by zero.
        const float ramp =
            keyTurnRampSeconds > 0.0f ? std::min(1.0f, keyTurnHeld_ / keyTurnRampSeconds) : 1.0f;
        const float rate = keyTurnStartRate + (keyTurnRate - keyTurnStartRate) * ramp;
        const float side = stick_.x > 0.0f ? 1.0f : -1.0f; // a diagonal turns as fast
        eng::Vec3 euler = transform().eulerAngles();
        euler.y += side * rate * dt;
        transform().setEulerAngles(euler);
    }
    // With no Up key the robot turns in place.
    if (stick_.y <= kDeadZone) {
        return eng::Vec3(0.0f);
    }
    // Read after the turn above, so the walk follows this frame's heading.
    eng::Vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : eng::kForward;
    return forward * walkSpeed;
}

void RobotWalker::inspect(eng::Inspector& out) const {
    out.field("speed", static_cast<double>(speed_));
    out.field("keyTurnRate", static_cast<double>(keyTurnRate));
}
