/*
 * Checks that LookAt copies the pose of a reference while the robot is shown and aims at the
 * vehicle while one is driven. The tests change form through the transformation controller, let
 * its time pass, and judge by the objects' transforms and by counting log messages.
 */
#include "player/LookAt.h"
#include "tests/player/FormsFixture.h"

namespace {

// Two look-at objects under one parent with its "RobotLookAtRef" (at (0, 0, 8), heading 45).
class LookAtTest : public FormsTest {
protected:
    void addLookAts() {
        eng::World::BuildScope scope(world);
        eng::GameObject* rig = world.createObject("lookAtRig");
        eng::GameObject* ref = world.createObject("RobotLookAtRef", rig);
        ref->transform().setLocalPosition({0.0f, 0.0f, 8.0f});
        ref->transform().setLocalEulerAngles({0.0f, 45.0f, 0.0f});
        first = world.createObject("first", rig);
        first->addComponent<LookAt>();
        second = world.createObject("second", rig);
        second->addComponent<LookAt>();
    }
    int snaps() const { return countLogged("Looking at robot"); }
    eng::GameObject* first = nullptr;
    eng::GameObject* second = nullptr;
};

TEST_F(LookAtTest, OnlyTheFirstSnapsOncePerReturnToTheRobot) {
    play();
    addLookAts();
    // Moved away from the reference, so a snap by the second object would show as a change of its
    // x.
    second->transform().setPosition({50.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_EQ(snaps(), 1);
    EXPECT_NEAR(glm::distance(first->transform().position(), eng::Vec3(0, 0, 8)), 0.0f, 1e-4f);
    EXPECT_NEAR(first->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(second->transform().position().x, 50.0f);

    transformation->Transformation("car");
    seconds(5.1);
    transformation->Transformation("car");
    seconds(5.1);
    frames(3);
    // Driving off and coming back adds one snap to the first, so the total is 2 although several
    // frames ran in both robot phases.
    EXPECT_EQ(snaps(), 2);
}

TEST_F(LookAtTest, AimsAtTheShownVehicleEveryFrameAndSkipsWhileNoFormShows) {
    play();
    addLookAts();
    transformation->Transformation("car");
    seconds(5.1);
    eng::GameObject* car = world.find("Player");
    car->transform().setPosition({30.0f, 0.0f, 8.0f}); // straight to the right of the first
    frames(1);
    // The first object stands at (0, 0, 8) and the car at (30, 0, 8), so the aim is straight along
    // +x.
    EXPECT_GT(first->transform().forward().x, 0.99f);
    EXPECT_EQ(first->getComponent<LookAt>()->target.get(), car);
    const int aims = countLogged("Looking at vehicle");
    EXPECT_GE(aims, 2); // both aim, every frame
    transformation->Transformation("car");
    frames(2); // the car is hidden and the robot not back yet
    // The message is logged even while there is no target, so the count goes on rising; the empty
    // target is what shows that no form was found.
    EXPECT_GT(countLogged("Looking at vehicle"), aims);
    EXPECT_EQ(first->getComponent<LookAt>()->target.get(), nullptr);
}

} // namespace
