#include "player/RobotWalker.h"
#include "core/SharedState.h"
#include "platform/ui/Joystick.h"
#include "tests/platform/WorldFixture.h"

namespace {

// The robot at the origin facing +Z on its walking stick, with no camera (the walk is then
// relative to +Z, where a chase camera behind the robot would look).
class RobotWalkerTest : public WorldTest {
protected:
    RobotWalkerTest() {
        shared_state::resetAll();
        stick = world.createObject("LeftJoyStick")->addComponent<eng::Joystick>();
        robot = world.createObject("PlayerRobot");
        walker = robot->addComponent<RobotWalker>();
        walker->joystick = stick;
        frames(1);
    }
    ~RobotWalkerTest() override { shared_state::resetAll(); }

    // Holds the stick for `n` frames as keys (or a thumb) would, then lets go.
    void hold(eng::Vec2 axes, int n, bool byKeys) {
        for (int i = 0; i < n; ++i) {
            stick->move(axes, byKeys);
            frames(1);
        }
        stick->endMove();
        frames(1);
    }
    float heading() const { return robot->transform().eulerAngles().y; }

    eng::Joystick* stick = nullptr;
    eng::GameObject* robot = nullptr;
    RobotWalker* walker = nullptr;
};

TEST_F(RobotWalkerTest, ASideKeyTapTurnsAFewDegreesInPlaceAndAHoldSettlesAtTheKeyRate) {
    hold({1.0f, 0.0f}, 6, true); // a tap of a tenth of a second
    EXPECT_NEAR(heading(), 3.9f, 0.3f);
    EXPECT_NEAR(glm::length(robot->transform().position()), 0.0f, 1e-4f) << "turns in place";

    hold({-1.0f, 0.0f}, 6, true);
    EXPECT_NEAR(heading(), 0.0f, 0.3f) << "the other side key turns back as far";

    // Held, the turn rises over the ramp and then holds at the key rate (90 degrees a second):
    // 24 degrees in the first 0.4 s, 54 more in the next 0.6 s, then 90 a second.
    const float start = heading();
    auto holdRight = [&](int n) {
        for (int i = 0; i < n; ++i) {
            stick->move({1.0f, 0.0f}, true);
            frames(1);
        }
    };
    holdRight(60);
    EXPECT_NEAR(heading() - start, 78.0f, 1.0f);
    const float before = heading();
    holdRight(30);
    EXPECT_NEAR((heading() - before) / 0.5f, walker->keyTurnRate, 0.5f);
    EXPECT_FLOAT_EQ(walker->keyTurnRate, 90.0f);
}

TEST_F(RobotWalkerTest, UpByKeysWalksTheWayTheRobotFacesAndAThumbStillWalksWhereItPoints) {
    hold({1.0f, 0.0f}, 60, true); // 78 degrees to the right
    const float turned = heading();
    hold({0.0f, 1.0f}, 30, true);
    const eng::Vec3 walked = robot->transform().position();
    EXPECT_GT(walked.x, 2.0f) << "along the turned heading";
    EXPECT_NEAR(glm::degrees(std::atan2(walked.x, walked.z)), turned, 1.0f);
    EXPECT_NEAR(heading(), turned, 0.01f) << "Up alone does not turn";

    // A thumb pushing right faces the robot right of where the camera looks, at once.
    robot->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    hold({1.0f, 0.0f}, 12, false);
    EXPECT_NEAR(heading(), 90.0f, 0.5f);
}

} // namespace
