/*
 * Keeps one fighter's health and carries out its death. Damage and contacts only lower
 * currentHealth; update notices that it has run out and calls die, with characterDead barring a
 * second death. A player's death goes to the level controller, while an enemy's raises the shared
 * targetCount, which the level's target counter and the hit feedback read. Either kind may then be
 * replaced by a wreck.
 */
#include "level/HealthManager.h"

#include "combat/EnemyAI.h"
#include "combat/NavMeshMovement.h"
#include "core/ProgressKeys.h"
#include "core/Saturate.h"
#include "level/GameSetup.h"
#include "platform/Log.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/MiniMapMarker.h"

#include <algorithm>
#include <vector>

// Lets a sender deal damage by message name without knowing this class.
void HealthManager::awake() {
    receive("ApplyDamage",
            [this](const eng::MessageArg& amount) { ApplyDamage(amount.asFloat()); });
}

void HealthManager::start() {
    playerDead = false;
    characterDead = false;
    currentHealth = maxHealth;
    // Looked up once and kept, for die to reach the level controller.
    MainCamera = world().find("MainCamera");
}

void HealthManager::ApplyDamage(float hitDamage) {
    currentHealth -= hitDamage;
    if (behaviour == BehaviourAction::enemy) {
        // An enemy's health ends at 0: shots that reach it in the frame before its death is
        // handled take it no lower.
        currentHealth = std::max(currentHealth, 0.0f);
    }
    // The death animation flag goes up with the hit itself, while the rest of the death waits for
    // update. Enemies skip this and get their animation in switchOffEnemy.
    if (currentHealth <= 0.0f && behaviour == BehaviourAction::player && !characterDead) {
        setDeathFlag(true);
    }
}

void HealthManager::update() {
    if (eng::Image* bar = healthProgress.get()) {
        // The bar reads health out of 100 whatever the form's maximum is.
        bar->setFillAmount(currentHealth / 100.0f);
        // Smoke is handled inside the bar's branch, so an object without a bar leaves its smoke
        // untouched. At exactly 30 health there is no smoke yet.
        if (eng::GameObject* smoke = smokeParticles.get()) {
            smoke->setActive(currentHealth < kSmokeBelow && !characterDead);
        }
    }
    // Catches every way health can run out, whether by damage or by contact.
    if (currentHealth <= 0.0f && !characterDead) {
        die();
    }
}

// The latch is set first, so update cannot enter again. The wreck comes last because it may
// destroy this object, after the kill has been counted and paid.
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
        // Added in 64 bits and then narrowed, so the count cannot wrap at the largest int.
        GamePlayShared::targetCount = saturate(std::int64_t{GamePlayShared::targetCount} + 1);
        progress::add(world().store(), progress::CashPref, kCashPerEnemy);
    }
    if (wreckedPrefab) {
        leaveWreck();
    }
}

// For the object named "RobotHeli", touching anything not tagged "Bullet" is fatal, and so is a
// contact whose other object is gone. Health drops to 0 here and the next update handles the
// death. Bullets are left out because their damage does not come from the touch.
void HealthManager::onContact(const eng::Contact& contact) {
    const eng::GameObject* other = contact.other.get();
    if (gameObject().name() != "RobotHeli" || (other && other->tag() == "Bullet")) {
        return;
    }
    eng::logInfo("Colldiede with Fence");
    currentHealth = 0.0f;
}

// Only lowers the animator's flag; health and characterDead keep their values.
void HealthManager::FinishGame() {
    setDeathFlag(false);
}

void HealthManager::inspect(eng::Inspector& out) const {
    out.field("maxHealth", static_cast<double>(maxHealth));
    out.field("currentHealth", static_cast<double>(currentHealth));
    out.field("characterDead", characterDead);
}

void HealthManager::setDeathFlag(bool dead) {
    if (eng::Animator* animator = gameObject().getComponent<eng::Animator>()) {
        animator->setBool("isDead", dead);
    }
}

// Stops the enemy's thinking and patrol, takes it off the mini map and plays its death, while the
// object itself remains in the scene.
void HealthManager::switchOffEnemy() {
    eng::GameObject& self = gameObject();
    if (EnemyAI* behaviourOfEnemy = self.getComponent<EnemyAI>()) {
        behaviourOfEnemy->isAlive = false;
        behaviourOfEnemy->setEnabled(false);
    }
    setPatrolling(self, false);
    if (eng::MiniMapMarker* marker = self.getComponent<eng::MiniMapMarker>()) {
        marker->remove();
    }
    if (eng::Animation* animation = self.getComponent<eng::Animation>()) {
        animation->play("death");
    }
    // The body stays where it fell but takes no more hits: shots and rays pass through it to
    // whatever stands behind.
    for (eng::Collider* collider : self.getComponentsInChildren<eng::Collider>(true)) {
        collider->setEnabled(false);
    }
}

// Puts the wreck at this object's place and rotation and pushes its bodies along the old forward
// direction, so that it keeps moving the way the fighter faced.
void HealthManager::leaveWreck() {
    eng::Transform& at = transform();
    eng::GameObject* wreck = world().instantiate(wreckedPrefab, at.position(), at.rotation());
    if (!wreck) {
        return;
    }
    const eng::Vec3 push = at.forward();
    const std::vector<eng::RigidBody*> bodies =
        wreck->getComponentsInChildren<eng::RigidBody>(true);
    for (eng::RigidBody* body : bodies) {
        body->addForce(push, eng::ForceMode::VelocityChange);
    }
    const bool hasBody = !bodies.empty();
    // Without a body the wreck cannot stand in for the dead object, which then stays.
    if (hasBody) {
        world().destroy(&gameObject());
    }
}

// Sets a tipped vehicle upright and keeps its heading: angles of (20, 90, 170) become (0, 90, 0).
void HealthManager::VehicleReset() {
    eng::RigidBody* body = gameObject().getComponent<eng::RigidBody>();
    if (!body) {
        return;
    }
    // Kinematic during the turn, so physics does not move the body against the new pose; it is
    // released 0.1 seconds later.
    body->setKinematic(true);
    transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    invoke("ResetDelay", 0.1f, [this] {
        // Looked up again instead of captured, since the body may have been removed during the
        // delay.
        if (eng::RigidBody* b = gameObject().getComponent<eng::RigidBody>()) {
            b->setKinematic(false);
        }
    });
}
