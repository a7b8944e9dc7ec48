#include "level/HealthManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/combat/CombatFixture.h"
#include "tests/level/EnemyFixture.h"

namespace {

using eng::Vec3;

// Two enemy robots in a line in front of the player's shots: a dead one must neither sink
// below 0 nor stand in the way of the one behind it.
class DeadEnemyTest : public CombatTest {
protected:
    HealthManager* enemy(const std::string& name, float z, float health) {
        return addTestEnemy(world, name, {0.0f, 0.0f, z}, health);
    }
    void shoot() {
        fire({0.0f, 1.3f, 0.0f}, 0.0f, {0.0f, 0.0f, 60.0f}, player);
        seconds(0.5);
    }
    eng::GameObject* player = nullptr;
};

TEST_F(DeadEnemyTest, StaysAtZeroUnderMoreShotsWhichPassOnToTheEnemyBehind) {
    player = shooter("Player");
    HealthManager* front = enemy("enemyRobots1", 6.0f, 10.0f);
    HealthManager* behind = enemy("enemyRobots2", 12.0f, 100.0f);
    frames(1);
    shoot(); // 10 damage: the front one dies
    ASSERT_TRUE(front->characterDead);
    EXPECT_FLOAT_EQ(front->currentHealth, 0.0f);
    shoot();
    shoot();
    EXPECT_FLOAT_EQ(front->currentHealth, 0.0f);
    EXPECT_FLOAT_EQ(behind->currentHealth, 80.0f) << "both later shots reach the one behind";
    EXPECT_EQ(GamePlayShared::targetCount, 1);
}

TEST_F(DeadEnemyTest, DamageBeforeTheDeathIsHandledStopsAtZero) {
    HealthManager* only = enemy("enemyRobots1", 6.0f, 100.0f);
    frames(1);
    world.sendMessage(only->gameObject(), "ApplyDamage", 150.0f);
    world.sendMessage(only->gameObject(), "ApplyDamage", 20.0f);
    EXPECT_FLOAT_EQ(only->currentHealth, 0.0f);
    frames(1);
    EXPECT_TRUE(only->characterDead);
    EXPECT_EQ(GamePlayShared::targetCount, 1);
}

} // namespace
