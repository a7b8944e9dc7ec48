/*
 * Turns physics contacts into ApplyDamage messages between player forms and enemy cars, with the
 * shared hittingEnemy flag choosing the side: while set it silences the enemy kind, and the player
 * kind needs it.
 */
#include "combat/DamageHandler.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

void DamageHandler::start() {
    inHitCondition = false;
}

void DamageHandler::onContact(const eng::Contact& contact) {
    eng::GameObject* other = contact.other.get();
    if (!other) {
        return;
    }
    const bool hittingEnemy = HitCheckShared::hittingEnemy;
    if (behaviour == BehaviourAction::enemy) {
        if (other->compareTag("Player") && !hittingEnemy) {
            world().sendMessage(*other, "ApplyDamage", applyDamage);
            tellPlayerHit(*other);
        }
    } else if (inHitCondition && other->compareTag("EnemyCar") && hittingEnemy) {
        // A car's CarDestruction is wrecked by any amount above zero, so the size of applyDamage
        // makes no difference to it.
        world().sendMessage(*other, "ApplyDamage", applyDamage);
    }
}

void DamageHandler::tellPlayerHit(const eng::GameObject& player) {
    eng::GameObject* view = world().find("MainCamera");
    if (!view) {
        return;
    }
    // The blow goes from this object to the player, as a shot from here would fly.
    const eng::Vec3 blow = player.transform().position() - transform().position();
    // Measured from +z towards +x, ignoring height: a player 3 units along both axes gives 45
    // degrees.
    const float heading = glm::degrees(std::atan2(blow.x, blow.z));
    world().sendMessage(*view, "PlayerHit", heading, eng::SendOptions::DontRequireReceiver);
}

void DamageHandler::inspect(eng::Inspector& out) const {
    out.field("applyDamage", static_cast<double>(applyDamage));
    out.field("inHitCondition", inHitCondition);
    out.field("behaviour",
              std::string_view(behaviour == BehaviourAction::player ? "player" : "enemy"));
}
