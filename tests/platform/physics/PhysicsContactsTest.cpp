// Contact and trigger callbacks, delivered after the step that found them.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

TEST_F(PhysicsTest, OneContactCallbackPerBegunContactOnBothSides) {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rock = ball("rock", {0, 3, 0});
    listen(ground);
    ContactLog* rockLog = listen(rock);
    steps(150); // falls, lands and rests
    EXPECT_EQ(count("rock contact ground"), 1);
    EXPECT_EQ(count("ground contact rock"), 1);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_NEAR(rockLog->last.normal.y, 1.0f, 1e-3f); // from the ground towards the rock
    EXPECT_NEAR(rockLog->last.point.y, 0.0f, 0.1f);
    EXPECT_LT(rockLog->last.relativeVelocity.y, 0.5f);

    // Thrown up and landing again is a new contact.
    rock->getComponent<eng::RigidBody>()->setVelocity({0, 5, 0});
    steps(150);
    EXPECT_EQ(count("rock contact ground"), 2);
    EXPECT_EQ(count("ground contact rock"), 2);
}

TEST_F(PhysicsTest, AFastShotStopsAtAThinWall) {
    GameObject* wall = box("wall", {0, 0, 10}, {4, 4, 0.2f});
    GameObject* shot = ball("shot", {0, 0, 0}, 0.1f);
    shot->getComponent<eng::RigidBody>()->setUseGravity(false);
    shot->getComponent<eng::RigidBody>()->setVelocity({0, 0, 100}); // 2 units per step
    listen(wall);
    steps(10);
    EXPECT_EQ(count("wall contact shot"), 1);
    EXPECT_LT(shot->transform().position().z, 10.0f);
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheObjectCarryingTheBody) {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* robot = nullptr;
    GameObject* foot = nullptr;
    {
        eng::World::BuildScope scope(world);
        robot = world.createObject("robot");
        robot->transform().setPosition({0, 2, 0});
        robot->addComponent<eng::RigidBody>();
        foot = box("foot", {0, 1.5f, 0}, {1, 0.2f, 1}, Kind::Static, robot);
    }
    listen(ground);
    listen(robot);
    listen(foot);
    steps(100);
    EXPECT_EQ(count("robot contact ground"), 1);
    EXPECT_EQ(count("ground contact robot"), 1);
    EXPECT_EQ(count("foot contact ground"), 0);
    // The child collider rests on the ground, so the robot stands at its offset above it.
    EXPECT_NEAR(robot->transform().position().y, 0.6f, 0.05f);
}

TEST_F(PhysicsTest, TriggerStayAndExitWithTwoBodiesInOneZone) {
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* carA = box("carA", {-10, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* carB = box("carB", {10, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    listen(zone);
    listen(carA);
    steps(2);
    EXPECT_TRUE(journal.empty());

    carA->transform().setPosition({-1, 0, 0});
    carB->transform().setPosition({1, 0, 0});
    steps(3);
    EXPECT_EQ(count("zone enter carA"), 1);
    EXPECT_EQ(count("zone enter carB"), 1);
    EXPECT_EQ(count("zone stay carA"), 3);
    EXPECT_EQ(count("zone stay carB"), 3);
    EXPECT_EQ(count("carA enter zone"), 1);
    EXPECT_EQ(count("carA stay zone"), 3);
    // Nothing collides with a trigger: the cars stayed where they were put.
    EXPECT_NEAR(carA->transform().position().x, -1.0f, 1e-5f);

    journal.clear();
    carB->transform().setPosition({10, 0, 0});
    steps(2);
    EXPECT_EQ(count("zone exit carB"), 1);
    EXPECT_EQ(count("zone exit carA"), 0);
    EXPECT_EQ(count("zone stay carA"), 2);
    EXPECT_EQ(count("zone stay carB"), 0);

    // Leaving the world ends the overlap at once, for the side still there.
    journal.clear();
    carA->setActive(false);
    EXPECT_EQ(count("zone exit carA"), 1);
    steps(2);
    EXPECT_EQ(count("zone stay carA"), 0);
    carA->setActive(true);
    steps(1);
    EXPECT_EQ(count("zone enter carA"), 1);
}

TEST_F(PhysicsTest, AZoneHiddenByAStayCallbackEndsEachOverlapOnce) {
    struct HideOnStay : eng::Component {
        void onTriggerStay(GameObject& zone) override {
            if (armed) {
                armed = false;
                zone.setActive(false);
            }
        }
        bool armed = false;
    };
    GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* carA = box("carA", {-1, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* carB = box("carB", {1, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    listen(carA);
    listen(carB);
    auto* hider = carA->addComponent<HideOnStay>();
    steps(2);
    ASSERT_EQ(count("carA enter zone"), 1);
    ASSERT_EQ(count("carB enter zone"), 1);
    journal.clear();
    hider->armed = true;
    steps(2);
    EXPECT_EQ(count("carA exit zone"), 1);
    EXPECT_EQ(count("carB exit zone"), 1);
}

TEST_F(PhysicsTest, AZoneHiddenBeforeItsEnterWentOutSendsNoExit) {
    // The car drives into two zones in one step; entering either hides the other, whose enter
    // had not gone out yet: it was never entered, so it is not left either.
    struct HideTheOther : eng::Component {
        void onTriggerEnter(GameObject& zone) override {
            if (!done) {
                done = true;
                (zone.name() == "zoneA" ? other : first)->setActive(false);
            }
        }
        GameObject* first = nullptr;
        GameObject* other = nullptr;
        bool done = false;
    };
    GameObject* zoneA = box("zoneA", {0, 0, 0}, {4, 4, 4});
    GameObject* zoneB = box("zoneB", {0, 0, 1}, {4, 4, 4});
    zoneA->getComponent<eng::BoxCollider>()->setTrigger(true);
    zoneB->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* car = box("car", {0, 0, -20}, Vec3(1.0f), Kind::Kinematic);
    listen(car);
    auto* hider = car->addComponent<HideTheOther>();
    hider->first = zoneA;
    hider->other = zoneB;
    steps(1);
    car->transform().setPosition({0, 0, 0.5f});
    steps(3);
    EXPECT_EQ(count("car enter zoneA") + count("car enter zoneB"), 1);
    EXPECT_EQ(count("car exit zoneA") + count("car exit zoneB"), 0);
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyTellsItsOwnObjectAndTheBody) {
    GameObject* player = box("player", {0, 0, 0}, Vec3(1.0f), Kind::Kinematic);
    GameObject* checker = box("checker", {0, 0, 2}, {1, 1, 2}, Kind::Static, player);
    checker->getComponent<eng::BoxCollider>()->setTrigger(true);
    GameObject* car = ball("car", {0, 0, 10});
    car->getComponent<eng::RigidBody>()->setUseGravity(false);
    listen(player);
    listen(checker);
    listen(car);
    car->transform().setPosition({0, 0, 2.2f});
    steps(1);
    EXPECT_EQ(count("checker enter car"), 1);
    EXPECT_EQ(count("checker stay car"), 1);
    EXPECT_EQ(count("player enter car"), 1);
    EXPECT_EQ(count("car enter player"), 1);
    // The trigger rides along with its body.
    journal.clear();
    player->transform().setPosition({0, 0, -20});
    steps(2);
    EXPECT_EQ(count("checker exit car"), 1);
}

TEST_F(PhysicsTest, ACallbackThatTakesObjectsOutOfTheWorldEndsTheirOtherContactsAtOnce) {
    // Landing removes the rock and hides the ground; the rocks landing in the same step then
    // touch nothing, as the ground has left the world.
    struct Vanish : eng::Component {
        explicit Vanish(int& counter) : calls(counter) {}
        void onContact(const eng::Contact& c) override {
            ++calls;
            world().destroy(&gameObject());
            if (c.other) {
                c.other->setActive(false);
            }
        }
        int& calls;
    };
    int calls = 0;
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 3; ++i) {
        ball("rock", {2.0f * i, 1, 0})->addComponent<Vanish>(calls);
    }
    steps(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(physics.collisionObjectCount(), 2); // the two rocks still falling
}

} // namespace
