#include "level/HealthManager.h"

#include "core/ProgressKeys.h"
#include "level/GameSetup.h"
#include "platform/Log.h"

void HealthManager::awake() {
    receive("ApplyDamage",
            [this](const eng::MessageArg& amount) { ApplyDamage(amount.asFloat()); });
}

void HealthManager::start() {
    playerDead = false;
    characterDead = false;
    currentHealth = maxHealth;
    MainCamera = world().find("MainCamera");
}

void HealthManager::ApplyDamage(float hitDamage) {
    currentHealth -= hitDamage;
    if (currentHealth <= 0.0f && behaviour == BehaviourAction::player && !characterDead) {
        setDeathFlag(true);
    }
}

void HealthManager::update() {
    if (eng::Image* bar = healthProgress.get()) {
        // The bar reads health out of 100 whatever the form's maximum is.
        bar->setFillAmount(currentHealth / 100.0f);
        if (eng::GameObject* smoke = smokeParticles.get()) {
            smoke->setActive(currentHealth < kSmokeBelow && !characterDead);
        }
    }
    if (currentHealth <= 0.0f && !characterDead) {
        die();
    }
}

void HealthManager::die() {
    characterDead = true;
    if (behaviour == BehaviourAction::player) {
        playerDead = true;
        if (eng::GameObject* camera = MainCamera.get()) {
            if (GameSetup* controller = camera->getComponent<GameSetup>()) {
                controller->GameOver(2.0f);
            }
        }
    } else {
        switchOffEnemy();
        GamePlayShared::targetCount += 1;
        progress::add(world().store(), progress::CashPref, kCashPerEnemy);
    }
    if (wreckedPrefab) {
        leaveWreck();
    }
}

void HealthManager::onContact(const eng::Contact& contact) {
    const eng::GameObject* other = contact.other.get();
    if (gameObject().name() != "RobotHeli" || (other && other->tag() == "Bullet")) {
        return;
    }
    eng::logInfo("Colldiede with Fence");
    currentHealth = 0.0f;
}

void HealthManager::FinishGame() {
    setDeathFlag(false);
}

void HealthManager::inspect(eng::Inspector& out) const {
    out.field("currentHealth", static_cast<double>(currentHealth));
    out.field("characterDead", characterDead);
}

// Filled in with the animation, navigation and physics services.
void HealthManager::setDeathFlag(bool) {}
void HealthManager::switchOffEnemy() {}
void HealthManager::leaveWreck() {}
void HealthManager::VehicleReset() {}
