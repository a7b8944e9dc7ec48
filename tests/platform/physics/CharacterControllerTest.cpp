// The character controller of the walking forms.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

namespace {

class CharacterTest : public PhysicsTest {
protected:
    CharacterTest() {
        box("ground", {0, -0.5f, 0}, {40, 1, 40});
        robot = world.createObject("robot");
        controller = robot->addComponent<eng::CharacterController>();
        world.flushCreation();
    }
    // Walks for a number of frames at a speed, one physics step per frame.
    void walk(Vec3 speed, int n) {
        for (int i = 0; i < n; ++i) {
            controller->simpleMove(speed);
            steps(1);
        }
    }
    GameObject* robot = nullptr;
    eng::CharacterController* controller = nullptr;
};

TEST_F(CharacterTest, StaysOnTheGroundWhileWalking) {
    walk({2, 0, 0}, 50);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(robot->transform().position().x, 2.0f, 0.05f);
}

TEST_F(CharacterTest, SlidesAlongAWallAndTouchesItOnce) {
    GameObject* wall = box("wall", {0, 1, 3}, {20, 2, 1});
    listen(robot);
    listen(wall);
    walk({1, 0, 2}, 100); // into the wall at an angle
    const Vec3 p = robot->transform().position();
    EXPECT_NEAR(p.z, 2.5f - controller->radius(), 0.05f); // held in front of the wall
    EXPECT_NEAR(p.x, 2.0f, 0.1f);                         // still walking along it
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("wall contact robot"), 1);
    EXPECT_EQ(count("robot contact ground"), 1);
}

TEST_F(CharacterTest, ClimbsAKerbAndWalksDownAStepWithoutLeavingTheGround) {
    box("kerb", {5, 0.1f, 0}, {4, 0.2f, 10});
    walk({2, 0, 0}, 100); // onto the kerb
    EXPECT_NEAR(robot->transform().position().y, 0.2f, 0.05f);
    EXPECT_TRUE(controller->isGrounded());
    int airborne = 0;
    for (int i = 0; i < 100; ++i) { // off its far edge
        controller->simpleMove({2, 0, 0});
        steps(1);
        airborne += controller->isGrounded() ? 0 : 1;
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, FallsOffALedgeAndLands) {
    robot->transform().setPosition({0, 5, 0});
    walk({0, 0, 0}, 10);
    EXPECT_FALSE(controller->isGrounded());
    walk({0, 0, 0}, 100);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, ItsOwnHitBoxesGoAlongWithoutStoppingIt) {
    GameObject* chest = box("chest", {0, 1.2f, 0.3f}, {1.2f, 0.8f, 0.8f}, Kind::Static, robot);
    walk({0, 0, 2}, 50);
    EXPECT_NEAR(robot->transform().position().z, 2.0f, 0.05f);
    auto hit = physics.raycast({0, 1.2f, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, chest); // a collider without a body reports its own object
    EXPECT_NEAR(hit->point.z, 2.7f, 0.06f);
}

TEST_F(CharacterTest, AContactThatTakesAnotherObjectOutOfTheWorldEndsItsContactInTheSameMove) {
    // One move meets the wall, then the ground; hearing of the wall hides the ground, whose body
    // goes at once, so the move has no contact with it left to send.
    struct HideOnContact : eng::Component {
        explicit HideOnContact(GameObject* target) : hide(target) {}
        void onContact(const eng::Contact&) override { hide->setActive(false); }
        GameObject* hide;
    };
    GameObject* ground = world.find("ground");
    box("wall", {0, 1, 1.05f}, {4, 2, 1});
    robot->transform().setPosition({0, 0.02f, 0});
    listen(robot);
    robot->addComponent<HideOnContact>(ground);
    world.flushCreation();
    controller->move({0, -0.05f, 0.1f});
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("robot contact ground"), 0);
}

TEST_F(CharacterTest, ADynamicBodyBumpingIntoItIsAContactForBoth) {
    GameObject* car = ball("car", {0, 1, 5});
    car->getComponent<eng::RigidBody>()->setUseGravity(false);
    car->getComponent<eng::RigidBody>()->setVelocity({0, 0, -5});
    listen(robot);
    listen(car);
    steps(60);
    EXPECT_EQ(count("car contact robot"), 1);
    EXPECT_EQ(count("robot contact car"), 1);
    EXPECT_NEAR(robot->transform().position().z, 0.0f, 1e-4f); // the robot is not pushed
    EXPECT_GT(car->transform().position().z, 0.9f);
}

} // namespace
