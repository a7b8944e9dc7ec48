#include "combat/CarDestruction.h"
#include "combat/NavMeshMovement.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/combat/CombatFixture.h"

namespace {

using eng::Vec3;

// An enemy car on the ground-less test world: a kinematic box of 1000 mass units that patrols
// (the patrol and agent stand idle without a navigation mesh), with fire and explosion effects.
class CarTest : public CombatTest {
protected:
    CarTest() {
        car = target("EnemyCar1", "EnemyCar", {0.0f, 1.0f, 3.0f}, {2.0f, 1.5f, 1.0f});
        world.destroy(car->getComponent<DamageLog>()); // the car's own receiver must answer
        auto* body = car->addComponent<eng::RigidBody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        body->setMass(10.0f);
        patrolAgent = car->addComponent<eng::NavMeshAgent>();
        patrolAgent->setEnabled(true);
        patrol = car->addComponent<NavMeshMovement>();
        wreck = car->addComponent<CarDestruction>();
        wreck->Fire = [](eng::World& w) { return w.createObject("Fire"); };
        wreck->Explosion = [](eng::World& w) { return w.createObject("Explosion"); };
        frames(1);
    }
    eng::RigidBody* body() const { return car->getComponent<eng::RigidBody>(); }

    eng::GameObject* car = nullptr;
    eng::NavMeshAgent* patrolAgent = nullptr;
    NavMeshMovement* patrol = nullptr;
    CarDestruction* wreck = nullptr;
};

TEST_F(CarTest, HitCarBurnsIsPushedExplodesAtThreeSecondsAndGoesAtEight) {
    eng::GameObject* hitter = world.createObject("hitter");
    hitter->transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    wreck->Destroy(*hitter);
    EXPECT_TRUE(wreck->isDestroyed);
    EXPECT_FALSE(patrol->enabled());
    EXPECT_FALSE(patrolAgent->enabled());
    ASSERT_NE(car->findChild("Fire"), nullptr) << "the fire rides on the car";
    frames(3);
    // 1000 over one 0.02 s step on a mass of 10: 2 units a second along the hitter's forward.
    EXPECT_NEAR(body()->velocity().x, 2.0f, 0.05f);
    EXPECT_NEAR(body()->velocity().z, 0.0f, 0.05f);

    seconds(2.9);
    EXPECT_EQ(car->findChild("Explosion"), nullptr);
    seconds(0.2);
    EXPECT_NE(car->findChild("Explosion"), nullptr);
    const eng::ObjectRef kept(car);
    seconds(4.7);
    EXPECT_TRUE(kept) << "shown until 8 s after the hit";
    seconds(0.4);
    EXPECT_FALSE(kept);
}

TEST_F(CarTest, BurningCarIsNotPushedOrExplodedAgain) {
    eng::GameObject* hitter = world.createObject("hitter");
    wreck->Destroy(*hitter);
    frames(3);
    const float speed = body()->velocity().z;
    // A second shot into the burning car, along the same line.
    fire({0.0f, 1.0f, 1.0f}, 0.0f, Vec3(0.0f), shooter("Player"));
    frames(3);
    EXPECT_NEAR(body()->velocity().z, speed, 0.05f);
    seconds(3.5);
    EXPECT_EQ(countNamed("Fire"), 1);
    EXPECT_EQ(countNamed("Explosion"), 1);
}

TEST_F(CarTest, WreckWaitsInGameTime) {
    wreck->Destroy(*world.createObject("hitter"));
    world.time().timeScale = 0.0f;
    seconds(5.0);
    EXPECT_EQ(countNamed("Explosion"), 0);
    world.time().timeScale = 1.0f;
    seconds(3.1);
    EXPECT_EQ(countNamed("Explosion"), 1);
}

// A ram's damage reaches the car without the no-receiver error and wrecks it, pushed along the
// shown player form; a wreck is no level target.
TEST_F(CarTest, DamageToACarWrecksItWithoutCountingATarget) {
    eng::GameObject* rammer = world.createObject("Player");
    rammer->setTag("Player");
    rammer->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    world.sendMessage(*car, "ApplyDamage", 10.0f);
    EXPECT_FALSE(logged("has no receiver"));
    EXPECT_TRUE(wreck->isDestroyed);
    frames(3);
    EXPECT_LT(body()->velocity().z, -1.0f);
    EXPECT_EQ(GamePlayShared::targetCount, 0);
}

} // namespace
