#include "scenes/LevelEnemies.h"

#include "combat/EnemyAI.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "scenes/combat/CombatLooks.h"

namespace {

// The robot's body is a capsule of radius 0.5 about its origin; the shot (radius 0.14) leaves
// ahead of it so that neither its probe nor its body meets the enemy that fired it.
constexpr eng::Vec3 kMuzzle{0.0f, 1.3f, 1.0f};

constexpr float kLookAtRange = 20.0f;

} // namespace

void buildLevelEnemies(eng::World& world, GameSetup& setup) {
    const campaign::MissionEnemies& tuning =
        campaign::missionEnemies(LevelSelectionShared::LevelSelect);
    for (const eng::ObjectRef& ref : setup.enemyRobots) {
        eng::GameObject* enemy = ref.get();
        if (!enemy) {
            continue;
        }
        eng::GameObject* muzzle = world.createObject("bulletSpawn", enemy);
        muzzle->transform().setLocalPosition(kMuzzle);
        auto* behaviour = enemy->addComponent<EnemyAI>();
        behaviour->bulletPrefab = combat_looks::enemyShot();
        behaviour->bulletSpawn = muzzle;
        behaviour->lookAtRange = kLookAtRange;
        behaviour->attackRange = tuning.attackRange;
        if (auto* health = enemy->getComponent<HealthManager>()) {
            health->maxHealth = tuning.maxHealth;
            combat_looks::addDamageSmoke(world, *enemy, 2.4f);
        }
        if (auto* agent = enemy->getComponent<eng::NavMeshAgent>()) {
            agent->speed = tuning.walkSpeed;
        }
    }
}
