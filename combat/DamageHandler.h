#pragma once

#include "core/SharedState.h"
#include "level/BehaviourAction.h"
#include "platform/Component.h"

namespace eng {
class GameObject;
}

// Contact damage between the player's forms and enemy cars. The enemy kind (on an enemy car)
// hurts a player form it touches, except while the hit checker touches an enemy car
// (`hittingEnemy`); the player kind (on a vehicle form) hurts an enemy car it rams, only while
// `inHitCondition` is set from outside (the ram speed, `RamSpeed`) and the hit checker touches
// an enemy car.
//
//   start()      `inHitCondition` := false.
//   onContact()  "ApplyDamage" with `applyDamage` to the other object, by the rules above; a
//                player form hurt is told to "MainCamera" as "PlayerHit" with the heading from
//                this object to it (no receiver required), as a shot from here would say.
class DamageHandler : public eng::Component {
public:
    float applyDamage = 10.0f;
    bool inHitCondition = false;
    BehaviourAction behaviour = BehaviourAction::enemy;

    void start() override;
    void onContact(const eng::Contact& contact) override;
    void inspect(eng::Inspector& out) const override;

private:
    void tellPlayerHit(const eng::GameObject& player);
};
