#include "scenes/LevelEnemies.h"

#include "combat/EnemyAI.h"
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

// What grows from mission to mission besides the level rules (the shots' damage of 5, 6, 8 and
// 5, and a clock of 120 s instead of 150 s from level 12 to 16): the range enemies fire from,
// how much it takes to destroy them and how fast they patrol. Found with tools/casual_trials.sh: a
// casual player with the third gun keeps about 90, 87, 83 and 75 health on average in missions 1 to
// 4 and wins each level in at least 11 tries of 12. docs/levels.md has the figures.
struct MissionEnemies {
    float attackRange;
    float maxHealth;
    float walkSpeed;
};
constexpr MissionEnemies kMissions[4] = {
    {7.0f, 100.0f, 3.0f},
    {8.0f, 100.0f, 3.0f},
    {9.0f, 100.0f, 3.5f},
    {10.0f, 120.0f, 3.5f},
};

// The enemies of a level (`LevelSelect`); mission 1's outside the four missions.
const MissionEnemies& missionEnemies(int levelSelect) {
    if (levelSelect < 1 || levelSelect > 20) {
        return kMissions[0];
    }
    return kMissions[(levelSelect - 1) / 5];
}

} // namespace

void buildLevelEnemies(eng::World& world, GameSetup& setup) {
    const MissionEnemies& tuning = missionEnemies(LevelSelectionShared::LevelSelect);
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
        }
        if (auto* agent = enemy->getComponent<eng::NavMeshAgent>()) {
            agent->speed = tuning.walkSpeed;
        }
    }
}
