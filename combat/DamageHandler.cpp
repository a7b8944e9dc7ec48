#include "combat/DamageHandler.h"

#include "platform/GameObject.h"
#include "platform/World.h"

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
        }
    } else if (inHitCondition && other->compareTag("EnemyCar") && hittingEnemy) {
        world().sendMessage(*other, "ApplyDamage", applyDamage);
    }
}

void DamageHandler::inspect(eng::Inspector& out) const {
    out.field("applyDamage", static_cast<double>(applyDamage));
    out.field("inHitCondition", inHitCondition);
    out.field("behaviour",
              std::string_view(behaviour == BehaviourAction::player ? "player" : "enemy"));
}
