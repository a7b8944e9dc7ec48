// Body motion: velocity, forces, the kinematic switch, constraints and drag.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

// Sets up single bodies or small scenes, moves them on by whole physics steps or by frames of
// chosen length, and compares position and velocity with values worked out by hand. The sums rest
// on a fixed step of 0.02 seconds, so changing that step breaks the expected numbers. Gravity is
// switched off wherever it would disturb the quantity under test.
TEST_F(PhysicsTest, VelocityTimesTheFixedStepMovesABodyTheExpectedDistance) {
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    auto* body = shot->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 5000 * 0.02f}); // 100 units per second
    steps(10);
    EXPECT_NEAR(shot->transform().position().z, 100.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 100.0f, 1e-3f);
    // Put somewhere else by the game, it flies on from there at the same speed.
    shot->transform().setPosition({0, 0, 50});
    // One step adds 100 * 0.02 = 2 units to the new place, hence 52.
    steps(1);
    EXPECT_NEAR(shot->transform().position().z, 52.0f, 1e-3f);
    shot->transform().setPosition({0, 0, 20});
    // No step at time scale 0.
    world.time().timeScale = 0.0f;
    steps(10);
    EXPECT_NEAR(shot->transform().position().z, 20.0f, 1e-3f);
}

TEST_F(PhysicsTest, AnInterpolatedBodyIsShownBetweenItsLastTwoSteps) {
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    auto* body = shot->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setInterpolate(true);
    body->setVelocity({0, 0, 10}); // 0.2 units per step
    frames(1, 0.02);
    // Too short to complete a step, so the transform stays at 0.2 while the shown position lies
    // midway between 0 and 0.2.
    frames(1, 0.01); // half-way to the next step
    EXPECT_NEAR(shot->transform().position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(body->shownPosition().z, 0.1f, 1e-3f);
    frames(1, 0.01); // the next step: shown where the last one left it, one step behind
    EXPECT_NEAR(shot->transform().position().z, 0.4f, 1e-4f);
    EXPECT_NEAR(body->shownPosition().z, 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, ForcesActOverOneStepAndImpulsesAtOnce) {
    // Force is divided by the mass and spread over the step, 10 / 2 * 0.02 = 0.1, while
    // Acceleration ignores the mass and gives 0.2. Impulse divides by the mass only, giving 5, and
    // VelocityChange is taken as it is.
    struct Case {
        eng::ForceMode mode;
        float immediate; // velocity straight after the call
        float afterStep; // after one step
    };
    // Mass 2, push of 10 along X.
    const Case cases[] = {
        {eng::ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {eng::ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {eng::ForceMode::Impulse, 5.0f, 5.0f},
        {eng::ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* o = ball("body", {0, 0, 0});
        auto* body = o->getComponent<eng::RigidBody>();
        body->setUseGravity(false);
        body->setMass(2.0f);
        body->addForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body->velocity().x, c.immediate, 1e-4f) << static_cast<int>(c.mode);
        steps(1);
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
        steps(1); // a force does not linger into the next step
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its ball at the same origin, so this one has to be gone first or the
        // two would overlap and push each other.
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, AVelocityChangeOnABodyBuiltThisFrameIsKept) {
    GameObject* wreck = nullptr;
    {
        eng::World::BuildScope scope(world);
        wreck = ball("wreck", {0, 0, 0});
        wreck->getComponent<eng::RigidBody>()->setUseGravity(false);
    }
    // Called after the build scope closes but before any step has run. If the push were lost the
    // wreck would stay at 0; kept, it covers 50 * 0.02 * 1 = 1 unit.
    wreck->getComponent<eng::RigidBody>()->addForce({0, 0, 1}, eng::ForceMode::VelocityChange);
    steps(50);
    EXPECT_NEAR(wreck->transform().position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicSwitchAndBack) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    // The body's collider on its own object, and on a child part (a compound body).
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body");
        GameObject* heli = nullptr;
        {
            eng::World::BuildScope scope(world);
            heli = world.createObject("heli");
            heli->transform().setPosition({0, 10, 0});
            heli->addComponent<eng::RigidBody>();
            if (onChild) {
                box("hull", {0, 10, 0}, Vec3(1.0f), Kind::Static, heli);
            } else {
                heli->addComponent<eng::BoxCollider>();
            }
        }
        auto* body = heli->getComponent<eng::RigidBody>();
        steps(10);
        EXPECT_LT(heli->transform().position().y, 10.0f);
        EXPECT_LT(body->velocity().y, 0.0f);

        // The body is falling at this point, so the checks below also show that the switch drops
        // the speed it had gathered.
        body->setKinematic(true);
        heli->transform().setPosition({2, 8, 0});
        heli->transform().setEulerAngles({0, 30, 0});
        steps(10);
        EXPECT_NEAR(heli->transform().position().y, 8.0f, 1e-5f); // held where it was put
        EXPECT_NEAR(heli->transform().eulerAngles().y, 30.0f, 1e-3f);
        EXPECT_EQ(body->velocity(), Vec3(0.0f));

        body->setKinematic(false);
        steps(5);
        EXPECT_LT(heli->transform().position().y, 8.0f); // falls again, from the new place
        EXPECT_NEAR(heli->transform().position().x, 2.0f, 1e-3f);
        steps(200);
        // The ground's top face is at -0.5 + 0.5 = 0, so a box one unit high rests with its centre
        // at 0.5.
        EXPECT_NEAR(heli->transform().position().y, 0.5f, 0.05f); // resting on the ground
        // Both passes drop the body at x = 2, so one left behind would catch the second above the
        // ground.
        world.destroy(heli);
        steps(1);
    }
}

TEST_F(PhysicsTest, ABodyShownAgainStartsAtRestWhereItsTransformStands) {
    GameObject* bike = ball("bike", {0, 0, 0});
    auto* body = bike->getComponent<eng::RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({10, 0, 0});
    steps(5);
    bike->setActive(false);
    EXPECT_FALSE(body->inWorld());
    bike->transform().setPosition({0, 0, 50});
    // These steps run while the body is out of the world, so its old speed of 10 must not carry it
    // away from z = 50.
    steps(5);
    bike->setActive(true);
    EXPECT_TRUE(body->inWorld());
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    // No step has run since the bike was shown again, so the ray finds it only if its collider is
    // already at the new place.
    EXPECT_EQ(hitName({0, 0, 45}, {0, 0, 1}), "bike");
    steps(5);
    EXPECT_EQ(bike->transform().position(), Vec3(0, 0, 50));
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    GameObject* pusher = box("pusher", {0, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* crate = box("crate", {1.2f, 0, 0}, Vec3(1.0f), Kind::Dynamic);
    crate->getComponent<eng::RigidBody>()->setUseGravity(false);
    for (int i = 0; i < 50; ++i) {
        // Moved by 0.05 before each step, 2.5 units in all. The facing sides start 0.2 apart, so
        // contact comes after about four steps.
        pusher->transform().translate({0.05f, 0, 0}, eng::Space::World);
        steps(1);
    }
    // Touching unit boxes have their centres 1 apart; 0.9 leaves room for a slight overlap while
    // still ruling out a pusher that passed through.
    EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(PhysicsTest, FrozenRotationAndDragHoldABody) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rolling = ball("rolling", {0, 0.5f, 0});
    auto* body = rolling->getComponent<eng::RigidBody>();
    body->setFreezeRotation(true);
    // Set after the freeze, so the spin of 10 has to be removed by the steps that follow.
    body->setAngularVelocity({0, 0, 10});
    steps(5);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4f);

    // Five units above the ground and without gravity, the ball touches nothing, so drag alone
    // changes its speed.
    GameObject* slowed = ball("slowed", {5, 5, 0});
    auto* slow = slowed->getComponent<eng::RigidBody>();
    slow->setUseGravity(false);
    slow->setDrag(1.0f);
    slow->setVelocity({10, 0, 0});
    steps(50); // one second: 10 / (1 + 0.02) ^ 50
    // Each step divides the speed by 1 + 1.0 * 0.02, which leaves about 3.72 of the 10 after fifty
    // steps.
    EXPECT_NEAR(slow->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

} // namespace
