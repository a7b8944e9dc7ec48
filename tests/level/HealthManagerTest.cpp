#include "tests/level/LevelFixture.h"

namespace {

// A player form and an enemy in the bare level, each with a health bar and smoke.
class HealthTest : public LevelTest {
protected:
    HealthManager* addHealth(const char* objectName, BehaviourAction side, float maxHealth) {
        eng::GameObject* object = world.find(objectName);
        auto* health = object->addComponent<HealthManager>();
        health->behaviour = side;
        health->maxHealth = maxHealth;
        health->healthProgress = world.createObject("bar")->addComponent<eng::Image>();
        eng::GameObject* smoke = world.createObject("smoke", object);
        smoke->setActive(false);
        health->smokeParticles = smoke;
        return health;
    }
    void damage(const char* objectName, float amount) {
        world.sendMessage(*world.find(objectName), "ApplyDamage", amount);
    }
};

TEST_F(HealthTest, FirstRunStartsAtMaxHealthOverACopiedValue) {
    openLevel(1);
    auto* health = addHealth("PlayerRobot", BehaviourAction::player, 200.0f);
    health->currentHealth = 12.0f; // copied in before the form first ran
    HealthManagerShared::playerDead = true;
    frames(1);
    EXPECT_FLOAT_EQ(health->currentHealth, 200.0f);
    EXPECT_FALSE(HealthManagerShared::playerDead);
}

TEST_F(HealthTest, BarReadsHealthOutOfAHundredAndSmokeShowsBelowThirty) {
    openLevel(1);
    auto* health = addHealth("PlayerRobot", BehaviourAction::player, 200.0f);
    frames(1);
    const eng::Image* bar = health->healthProgress.get();
    const eng::GameObject* smoke = health->smokeParticles.get();
    struct Case {
        float health, fill;
        bool smoke;
    };
    for (const Case c :
         {Case{200.0f, 1.0f, false}, Case{100.0f, 1.0f, false}, Case{50.0f, 0.5f, false},
          Case{30.0f, 0.3f, false}, Case{29.9f, 0.299f, true}}) {
        health->currentHealth = c.health;
        frames(1);
        EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-4f) << c.health;
        EXPECT_EQ(smoke->activeSelf(), c.smoke) << c.health;
    }
}

TEST_F(HealthTest, PlayerDiesOnceInTheNextFrameAndFailsTheLevel) {
    openLevel(1);
    setup->btn_Play();
    auto* health = addHealth("PlayerRobot", BehaviourAction::player, 100.0f);
    frames(1);
    health->currentHealth = 5.0f;
    damage("PlayerRobot", 15.0f);
    EXPECT_FLOAT_EQ(health->currentHealth, -10.0f);
    EXPECT_FALSE(health->characterDead); // handled by the next frame
    frames(1);
    EXPECT_TRUE(health->characterDead);
    EXPECT_TRUE(HealthManagerShared::playerDead);
    EXPECT_FALSE(shown("robotControls")); // the game-over delay hid the HUD
    damage("PlayerRobot", 5.0f);
    frames(1);
    EXPECT_FLOAT_EQ(health->currentHealth, -15.0f);
    seconds(2.1);
    EXPECT_TRUE(shown("gameOverDialogue"));
    EXPECT_FALSE(shown("smoke")); // a dead form does not smoke
}

TEST_F(HealthTest, EnemyDeathCountsOneTargetAndPaysTenOnce) {
    world.store().setInt("CashPref", 100);
    openLevel(2);
    auto* health = addHealth("enemyRobots1", BehaviourAction::enemy, 100.0f);
    frames(1);
    damage("enemyRobots1", 150.0f);
    frames(1);
    damage("enemyRobots1", 50.0f);
    frames(3);
    EXPECT_TRUE(health->characterDead);
    EXPECT_EQ(GamePlayShared::targetCount, 1);
    EXPECT_EQ(pref("CashPref"), 110);
    EXPECT_FALSE(HealthManagerShared::playerDead);
}

TEST_F(HealthTest, HelicopterDiesOnAnyContactButAShot) {
    openLevel(1);
    eng::GameObject* heli = world.createObject("RobotHeli");
    heli->setTag("Player");
    auto* health = heli->addComponent<HealthManager>();
    eng::GameObject* shot = world.createObject("shot");
    shot->setTag("Bullet");
    eng::GameObject* wall = world.createObject("wall");
    frames(1);
    health->onContact({shot, {}, {}, {}});
    EXPECT_FLOAT_EQ(health->currentHealth, 100.0f);
    health->onContact({wall, {}, {}, {}});
    EXPECT_FLOAT_EQ(health->currentHealth, 0.0f);
    EXPECT_TRUE(logged("Colldiede with Fence"));
    frames(1);
    EXPECT_TRUE(HealthManagerShared::playerDead);
}

TEST_F(HealthTest, AWreckWithoutBodiesLeavesTheDeadObjectBesideIt) {
    openLevel(1);
    auto* health = addHealth("enemyRobots1", BehaviourAction::enemy, 10.0f);
    health->wreckedPrefab = [](eng::World& w) { return w.createObject("wreck"); };
    frames(1);
    damage("enemyRobots1", 10.0f);
    frames(2);
    EXPECT_TRUE(shown("wreck"));
    EXPECT_TRUE(shown("enemyRobots1"));
}

} // namespace
