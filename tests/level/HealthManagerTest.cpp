/*
 * Puts HealthManager through its paces in the bare level of LevelTest. Damage goes in as an
 * "ApplyDamage" message or as a contact, frames are run, and the outcome is read from the
 * component, the shared flags, the stored cash and the objects still shown. Order matters in the
 * tests that kill: open the level, add the component, run a frame so that its first run fills
 * currentHealth, then do the damage and run at least one more frame. The shared flags and counters
 * outlive a level, and LevelTest resets them around a test.
 */
#include "combat/NavMeshMovement.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/MiniMapMarker.h"
#include "scenes/robot/RobotRig.h"
#include "tests/level/LevelFixture.h"

#include <climits>

namespace {

// A player form and an enemy in the bare level, each with a health bar and smoke.
class HealthTest : public LevelTest {
protected:
    // The object is looked up by name and used unchecked, so it must exist and be active: a hidden
    // object is not found, which is what shown() relies on. Call this after openLevel, and run a
    // frame before setting currentHealth, because the first run overwrites it with maxHealth.
    HealthManager* addHealth(const char* objectName, BehaviourAction side, float maxHealth) {
        eng::GameObject* object = world.find(objectName);
        auto* health = object->addComponent<HealthManager>();
        health->behaviour = side;
        health->maxHealth = maxHealth;
        health->healthProgress = world.createObject("bar")->addComponent<eng::Image>();
        // The smoke is a child of the object and starts hidden, so a later active state can only
        // come from the frames that were run.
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
    // Set to true beforehand so that the check below proves the first run clears it; from false it
    // would pass with nothing done.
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
    // The fill is health / 100 capped at 1, not a share of maxHealth: 200 gives 2, cut to 1, and
    // 50 gives 0.5 where a share of 200 would give 0.25. Smoke needs health strictly below 30, so
    // 30 itself shows none.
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
    // 5 - 15 = -10: health is not clamped at zero.
    EXPECT_FLOAT_EQ(health->currentHealth, -10.0f);
    EXPECT_FALSE(health->characterDead); // handled by the next frame
    frames(1);
    EXPECT_TRUE(health->characterDead);
    EXPECT_TRUE(HealthManagerShared::playerDead);
    EXPECT_FALSE(shown("robotControls")); // the game-over delay hid the HUD
    damage("PlayerRobot", 5.0f);
    frames(1);
    // A dead form still loses health, -10 - 5 = -15, so a negative value says nothing about how
    // many times death was handled.
    EXPECT_FLOAT_EQ(health->currentHealth, -15.0f);
    // 126 frames, enough for the game-over delay that began with the death to run out.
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
    // Hits an enemy that is already dead; the extra frames give a second count or payment time to
    // show.
    damage("enemyRobots1", 50.0f);
    frames(3);
    EXPECT_TRUE(health->characterDead);
    EXPECT_EQ(GamePlayShared::targetCount, 1);
    // 100 + 10; paying twice would leave 120.
    EXPECT_EQ(pref("CashPref"), 110);
    EXPECT_FALSE(HealthManagerShared::playerDead);
}

TEST_F(HealthTest, HelicopterDiesOnAnyContactButAShot) {
    openLevel(1);
    eng::GameObject* heli = world.createObject("RobotHeli");
    heli->setTag("Player");
    // Added bare, without addHealth: the component's own default maxHealth supplies the 100, and
    // neither a bar nor smoke is assigned.
    auto* health = heli->addComponent<HealthManager>();
    eng::GameObject* shot = world.createObject("shot");
    shot->setTag("Bullet");
    eng::GameObject* wall = world.createObject("wall");
    frames(1);
    health->onContact({shot, {}, {}, {}});
    EXPECT_FLOAT_EQ(health->currentHealth, 100.0f);
    // A contact with something not tagged "Bullet" takes the whole health at once, while the death
    // itself still waits for the next frame.
    health->onContact({wall, {}, {}, {}});
    EXPECT_FLOAT_EQ(health->currentHealth, 0.0f);
    EXPECT_TRUE(logged("Colldiede with Fence"));
    frames(1);
    EXPECT_TRUE(HealthManagerShared::playerDead);
}

TEST_F(HealthTest, TargetCountAtTheLimitStaysThere) {
    openLevel(2);
    addHealth("enemyRobots1", BehaviourAction::enemy, 100.0f);
    frames(1);
    // Set after the level is open and just before the kill. One more increment would overflow a
    // signed int, which is undefined behaviour, so the count has to stay put.
    GamePlayShared::targetCount = INT_MAX; // from the command line
    damage("enemyRobots1", 150.0f);
    frames(1);
    EXPECT_EQ(GamePlayShared::targetCount, INT_MAX);
}

TEST_F(HealthTest, AWreckWithoutBodiesLeavesTheDeadObjectBesideIt) {
    openLevel(1);
    auto* health = addHealth("enemyRobots1", BehaviourAction::enemy, 10.0f);
    // The prefab is a function that builds the wreck in the given world and returns its root. This
    // one has no RigidBody, and that is what keeps the dead object in place.
    health->wreckedPrefab = [](eng::World& w) { return w.createObject("wreck"); };
    frames(1);
    // 10 of 10 leaves exactly zero, which already counts as dead.
    damage("enemyRobots1", 10.0f);
    frames(2);
    EXPECT_TRUE(shown("wreck"));
    EXPECT_TRUE(shown("enemyRobots1"));
}

TEST_F(HealthTest, DeadEnemyStopsWalksNoMoreLosesItsMarkerAndPlaysDeath) {
    openLevel(1);
    eng::GameObject* enemy = world.find("enemyRobots1");
    auto* agent = enemy->addComponent<eng::NavMeshAgent>();
    auto* patrol = enemy->addComponent<NavMeshMovement>();
    auto* marker = enemy->addComponent<eng::MiniMapMarker>();
    auto* animation = robot_rig::addAnimation(*enemy);
    addHealth("enemyRobots1", BehaviourAction::enemy, 20.0f);
    frames(1);
    damage("enemyRobots1", 20.0f);
    frames(2);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(patrol->enabled());
    // Checked twice over: the marker has left the list the map shows, and the component has left
    // the object. After that the pointer taken above must not be followed.
    EXPECT_TRUE(eng::MiniMapMarker::shown(world).empty());
    EXPECT_EQ(enemy->getComponent<eng::MiniMapMarker>(), nullptr);
    EXPECT_TRUE(animation->isPlaying("death"));
    (void)marker;
}

TEST_F(HealthTest, AWreckWithABodyReplacesTheDeadObjectAndIsPushedForward) {
    // Called for its effect on the world, before the level and its bodies are made.
    eng::PhysicsWorld::of(world);
    openLevel(1);
    eng::GameObject* enemy = world.find("enemyRobots1");
    // A heading of 90 turns forward from +Z to +X, so a push along a fixed world axis would fail
    // the checks on x and z.
    enemy->transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // facing +X
    auto* health = addHealth("enemyRobots1", BehaviourAction::enemy, 10.0f);
    health->wreckedPrefab = [](eng::World& w) {
        eng::GameObject* wreck = w.createObject("wreck");
        eng::GameObject* part = w.createObject("wreckPart", wreck);
        part->addComponent<eng::BoxCollider>();
        auto* body = part->addComponent<eng::RigidBody>();
        // Without gravity the velocity read at the end is the push alone.
        body->setUseGravity(false);
        return wreck;
    };
    frames(1);
    damage("enemyRobots1", 10.0f);
    frames(2);
    EXPECT_FALSE(shown("enemyRobots1"));
    const eng::GameObject* part = world.find("wreckPart");
    ASSERT_NE(part, nullptr);
    const eng::Vec3 v = part->getComponent<eng::RigidBody>()->velocity();
    // The push leaves the part moving at 1 unit a second along the dead object's facing.
    EXPECT_NEAR(v.x, 1.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(HealthTest, VehicleResetStandsTheFormUprightAndFreesItAfterTheDelay) {
    eng::PhysicsWorld::of(world);
    openLevel(1);
    eng::GameObject* heli = world.createObject("RobotHeli");
    // Tilted about x and z as well as turned: the reset must drop the 25 and the -30 but keep the
    // heading of 140.
    heli->transform().setEulerAngles({25.0f, 140.0f, -30.0f});
    heli->addComponent<eng::BoxCollider>();
    auto* body = heli->addComponent<eng::RigidBody>();
    auto* health = heli->addComponent<HealthManager>();
    frames(1);
    health->VehicleReset();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(health->isInvoking("ResetDelay"));
    const eng::Vec3 euler = heli->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 140.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    // 3 frames, with the body still held; the 6 after them bring the total to 9, or 0.15 s, by
    // which time ResetDelay has released it.
    seconds(0.05);
    EXPECT_TRUE(body->isKinematic());
    seconds(0.1);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(HealthTest, FinishGameClearsTheDeathFlagOfTheAnimation) {
    openLevel(1);
    eng::GameObject* robot = world.find("PlayerRobot");
    auto* animator = robot_rig::addAnimator(*robot);
    auto* health = addHealth("PlayerRobot", BehaviourAction::player, 100.0f);
    frames(1);
    damage("PlayerRobot", 100.0f);
    // No frame has run since the damage: the animation flag is set by the message itself, unlike
    // characterDead, which waits for the next frame.
    EXPECT_TRUE(animator->getBool("isDead"));
    health->FinishGame();
    EXPECT_FALSE(animator->getBool("isDead"));
}

} // namespace
