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

// Standing still, it tests the same place frame after frame; what the still city gave is kept,
// but a block set down into it pushes it out, and with the ground gone it falls.
TEST_F(CharacterTest, StandingStillItStillFeelsTheWorldChangeAroundIt) {
    walk({0, 0, 0}, 10);
    ASSERT_TRUE(controller->isGrounded());
    GameObject* block = box("block", {0.6f, 1.0f, 0.0f}, {0.6f, 2.0f, 0.6f});
    walk({0, 0, 0}, 3);
    const float clear = controller->radius() + 0.3f; // from the block's middle to the capsule's
    EXPECT_GE(0.6f - robot->transform().position().x, clear - 0.01f) << "pushed out of it";
    walk({0, 0, 0}, 10);
    ASSERT_TRUE(controller->isGrounded());
    world.destroy(world.find("ground"));
    world.destroy(block);
    walk({0, 0, 0}, 20);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_LT(robot->transform().position().y, -0.5f) << "falls once the ground is gone";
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

TEST_F(CharacterTest, AContactThatTakesAnotherObjectOutOfTheWorldDropsTheContactQueuedForIt) {
    // One move meets the wall, then the ground; hearing of the wall after the step hides the
    // ground, whose body goes at once, so the move's contact with it is not sent.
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
    steps(1);
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("robot contact ground"), 0);
}

// Moves the robot towards +z from its update or its fixed update, writing the bounds of each
// move to the journal, and the physics step the first one ran after.
class Mover : public eng::Component {
public:
    Mover(eng::CharacterController& c, std::vector<std::string>& journal, bool inFixedUpdate)
        : controller_(c), journal_(journal), inFixedUpdate_(inFixedUpdate) {}
    void update() override {
        if (!inFixedUpdate_) {
            walk();
        }
    }
    void fixedUpdate() override {
        if (inFixedUpdate_) {
            walk();
        }
    }
    int firstMoveAfterStep = -1;

private:
    void walk() {
        if (firstMoveAfterStep < 0) {
            firstMoveAfterStep = eng::PhysicsWorld::of(world()).stepCount();
        }
        journal_.push_back("move begins");
        controller_.move({0, 0, 0.1f});
        journal_.push_back("move ends");
    }
    eng::CharacterController& controller_;
    std::vector<std::string>& journal_;
    bool inFixedUpdate_;
};

// When a contact reached the robot: the physics step, and whether inside a fixed step.
struct ContactMoment : eng::Component {
    void onContact(const eng::Contact&) override {
        step = eng::PhysicsWorld::of(world()).stepCount();
        inFixedStep = time().inFixedStep;
    }
    int step = -1;
    bool inFixedStep = false;
};

struct MoveCase {
    const char* name;
    bool inFixedUpdate;
    double frameStep;
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
};

class CharacterMoveContactTest : public CharacterTest,
                                 public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CharacterMoveContactTest, TellsOfWhatItTouchesAfterTheNextPhysicsStepNotInsideTheMove) {
    const MoveCase& c = GetParam();
    GameObject* wall = box("wall", {0, 1, 1.05f}, {4, 2, 1}); // 0.05 ahead of the capsule
    listen(robot);
    listen(wall);
    auto* moment = robot->addComponent<ContactMoment>();
    auto* mover = robot->addComponent<Mover>(*controller, journal, c.inFixedUpdate);
    world.flushCreation();
    frames(6, c.frameStep);
    for (std::size_t i = 0; i + 1 < journal.size(); ++i) {
        if (journal[i] == "move begins") {
            EXPECT_EQ(journal[i + 1], "move ends") << "a callback ran inside the move";
        }
    }
    EXPECT_EQ(count("robot contact wall"), 1);
    EXPECT_EQ(count("wall contact robot"), 1);
    EXPECT_TRUE(moment->inFixedStep);
    // A move in update follows its frame's step; one in fixedUpdate comes before it.
    EXPECT_EQ(moment->step, mover->firstMoveAfterStep + 1);
}

INSTANTIATE_TEST_SUITE_P(Callers, CharacterMoveContactTest,
                         ::testing::Values(MoveCase{"UpdateOneStepAFrame", false, 0.02},
                                           MoveCase{"UpdateAt60Hz", false, 1.0 / 60.0},
                                           MoveCase{"FixedUpdate", true, 0.02}),
                         [](const ::testing::TestParamInfo<MoveCase>& param) {
                             return std::string(param.param.name);
                         });

class CharacterLeavingTest : public CharacterTest,
                             public ::testing::WithParamInterface<const char*> {};

// A contact a move began is dropped when either side leaves the world before the step.
TEST_P(CharacterLeavingTest, AQueuedContactGoesNowhereWhenASideLeavesBeforeTheStep) {
    GameObject* wall = box("wall", {0, 1, 1.05f}, {4, 2, 1});
    listen(robot);
    listen(wall);
    world.flushCreation();
    controller->move({0, 0, 0.1f});
    world.find(GetParam())->setActive(false);
    steps(1);
    EXPECT_THAT(journal, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sides, CharacterLeavingTest, ::testing::Values("robot", "wall"));

// The controller's capsule stands in the physics world too, so the step may find a pair a move
// already told of; the pair is told of once.
TEST_F(CharacterTest, APairToldOfByAMoveIsNotToldAgainByTheStepThatFollows) {
    GameObject* crate = box("crate", {0, 1, 1.05f}, Vec3(1.0f), Kind::Dynamic);
    crate->getComponent<eng::RigidBody>()->setUseGravity(false);
    listen(robot);
    listen(crate);
    world.flushCreation();
    controller->move({0, 0, 0.1f});                // touches the crate
    controller->move({0, 0, 0});                   // touches nothing now
    crate->transform().setPosition({0, 1, 0.95f}); // then the crate is put into the capsule
    steps(1);
    EXPECT_EQ(count("robot contact crate"), 1);
    EXPECT_EQ(count("crate contact robot"), 1);
}

} // namespace
