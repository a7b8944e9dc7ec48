#pragma once

#include "core/SharedState.h"
#include "level/BehaviourAction.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/ui/Image.h"

// The health of one player form or enemy robot: takes "ApplyDamage", drives the health bar and
// the low-health smoke, and handles death exactly once, in the frame after health ran out.
// An enemy's health never goes below 0, and a dead enemy's colliders are switched off so that
// it no longer stops shots meant for the enemy behind it.
class HealthManager : public eng::Component, public HealthManagerShared {
public:
    static constexpr float kSmokeBelow = 30.0f;
    static constexpr int kCashPerEnemy = 10;

    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    eng::Ref<eng::Image> healthProgress; // optional: fill = currentHealth / 100
    bool characterDead = false;
    eng::ObjectRef smokeParticles; // optional: the smoke effect's object
    eng::ObjectRef MainCamera;
    eng::Template wreckedPrefab; // optional
    BehaviourAction behaviour = BehaviourAction::player;

    void awake() override;
    void start() override;
    void update() override;
    void onContact(const eng::Contact& contact) override;
    void inspect(eng::Inspector& out) const override;

    void ApplyDamage(float hitDamage);
    void VehicleReset();
    void FinishGame();

private:
    void die();
    void switchOffEnemy();
    void leaveWreck();
    void setDeathFlag(bool dead);
};
