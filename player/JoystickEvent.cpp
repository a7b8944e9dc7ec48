/*
 * Routes the events of several sticks through one pair of handlers, which choose the action by the
 * stick's name. Left-stick events reach the animator that start looked up, so they steer nothing
 * while playerController is empty.
 */
#include "player/JoystickEvent.h"

#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Joystick.h"

void JoystickEvent::onEnable() {
    for (const eng::Ref<eng::Joystick>& stick : joysticks) {
        if (eng::Joystick* j = stick.get()) {
            const int moved = j->subscribeMoved(
                [this](const std::string& name, eng::Vec2 axes) { onJoystickMove(name, axes); });
            const int ended =
                j->subscribeEnded([this](const std::string& name) { onJoystickMoveEnd(name); });
            // The stick is stored with its ids so that onDisable undoes exactly these
            // subscriptions, even if joysticks has changed since.
            subscriptions_.push_back({stick, {moved, ended}});
        }
    }
}

void JoystickEvent::onDisable() {
    for (const auto& [stick, ids] : subscriptions_) {
        if (eng::Joystick* j = stick.get()) {
            j->unsubscribe(ids.first);
            j->unsubscribe(ids.second);
        }
    }
    subscriptions_.clear();
}

void JoystickEvent::start() {
    Player = world().findWithTag("Player");
    playerController = Player ? Player->getComponent<eng::Animator>() : nullptr;
}

void JoystickEvent::onJoystickMove(const std::string& joystickName, eng::Vec2 axes) {
    // Looked up for each event because the shown form can change between events.
    Player = world().findWithTag("Player");
    steerMovement(joystickName, axes);
    if (joystickName != "HeliRightJoyStick") {
        return;
    }
    eng::GameObject* player = Player.get();
    eng::logInfo("Current joystick plyer" + (player ? player->name() : std::string()));
    if (!player) {
        return;
    }
    eng::Vec3 at = player->transform().position();
    // Limits the height as the stick reports: 90 becomes 84 and 40 becomes 44.
    if (at.y >= kHighest) {
        at.y = kHighest;
    }
    if (at.y <= kLowest) {
        at.y = kLowest;
    }
    // A form already within the limits is not repositioned.
    if (at != player->transform().position()) {
        player->transform().setPosition(at);
    }
}

void JoystickEvent::onJoystickMoveEnd(const std::string& joystickName) {
    steerMovement(joystickName, eng::Vec2(0.0f));
}

void JoystickEvent::steerMovement(const std::string& joystickName, eng::Vec2 axes) {
    // While the player is dead even a release leaves the animation parameters untouched.
    if (joystickName != "LeftJoyStick" || HealthManagerShared::playerDead) {
        return;
    }
    if (eng::Animator* animator = playerController.get()) {
        const float dt = time().deltaTime;
        // The axes are doubled, so a reading of 0.5 asks for 1.0.
        animator->setFloat("horizontal", 2.0f * axes.x, animTransDamp, dt);
        animator->setFloat("vertical", 2.0f * axes.y, animTransDamp, dt);
    }
}

void JoystickEvent::inspect(eng::Inspector& out) const {
    out.field("Player", Player ? std::string_view(Player->name()) : "");
    out.field("animTransDamp", static_cast<double>(animTransDamp));
}
