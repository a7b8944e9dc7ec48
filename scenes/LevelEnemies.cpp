#include "scenes/LevelEnemies.h"

#include "combat/EnemyAI.h"
#include "core/SharedState.h"
#include "level/GameSetup.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "scenes/combat/CombatLooks.h"

namespace {

// The robot's body is a capsule of radius 0.5 about its origin; the shot (radius 0.14) leaves
// ahead of it so that neither its probe nor its body meets the enemy that fired it.
constexpr eng::Vec3 kMuzzle{0.0f, 1.3f, 1.0f};

constexpr float kLookAtRange = 20.0f;
// Missions 1 to 4; mission 3 hits hardest already (its shots deal 8), and a longer range
// there leaves a careful player too little health.
constexpr float kAttackRanges[4] = {7.0f, 8.0f, 7.0f, 9.0f};

// The attack range in a level (`LevelSelect`); mission 1's outside the four missions.
float enemyAttackRange(int levelSelect) {
    if (levelSelect < 1 || levelSelect > 20) {
        return kAttackRanges[0];
    }
    return kAttackRanges[(levelSelect - 1) / 5];
}

} // namespace

void buildLevelEnemies(eng::World& world, GameSetup& setup) {
    const float attackRange = enemyAttackRange(LevelSelectionShared::LevelSelect);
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
        behaviour->attackRange = attackRange;
    }
}
