/*
 * Checks how JoystickEvent turns stick events into animator parameters and into a height limit for
 * the flying form. Each test starts play first, then adds the bridge and runs a frame so that it
 * is listening. After that the sticks are moved directly, without input devices, and the results
 * are read with no further frame.
 */
#include "player/JoystickEvent.h"
#include "platform/ui/Joystick.h"
#include "tests/player/FormsFixture.h"

namespace {

// The bridge listening to a left and a right stick; the robot has the movement parameters.
class JoystickEventTest : public FormsTest {
protected:
    // Needs play() to have run, since the animator goes on the robot that the level build creates.
    void addBridge() {
        eng::World::BuildScope scope(world);
        auto c = std::make_shared<eng::AnimatorController>();
        c->parameters = {{"horizontal", eng::AnimatorParameterType::Float, 0.0f},
                         {"vertical", eng::AnimatorParameterType::Float, 0.0f}};
        // One layer with one default state, which is enough for an animator whose parameters are
        // all the tests look at.
        c->layers.push_back({});
        c->layers.back().states.push_back({});
        animator = robot->addComponent<eng::Animator>(c);
        left = world.createObject("LeftJoyStick")->addComponent<eng::Joystick>();
        left->joystickName = "LeftJoyStick";
        right = world.createObject("HeliRightJoyStick")->addComponent<eng::Joystick>();
        right->joystickName = "HeliRightJoyStick";
        bridge = world.createObject("joystickEvent")->addComponent<JoystickEvent>();
        bridge->joysticks = {left, right};
        bridge->animTransDamp = 0.0001f; // reach the target at once
    }
    eng::Animator* animator = nullptr;
    eng::Joystick* left = nullptr;
    eng::Joystick* right = nullptr;
    JoystickEvent* bridge = nullptr;
};

TEST_F(JoystickEventTest, LeftStickSetsTheMovementParametersUnlessThePlayerIsDead) {
    play();
    addBridge();
    frames(1);
    left->move({0.5f, -1.0f});
    // The parameters are twice the stick's axes: 0.5 becomes 1 and -1 becomes -2.
    EXPECT_NEAR(animator->getFloat("horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->getFloat("vertical"), -2.0f, 1e-3f);
    left->endMove();
    EXPECT_NEAR(animator->getFloat("vertical"), 0.0f, 1e-3f);
    HealthManagerShared::playerDead = true;
    // A full push would give 2 and 2 if the flag were ignored; the parameters stay at the zero
    // left by the end of the last move.
    left->move({1.0f, 1.0f});
    EXPECT_NEAR(animator->getFloat("horizontal"), 0.0f, 1e-3f);
    EXPECT_NEAR(animator->getFloat("vertical"), 0.0f, 1e-3f);
}

TEST_F(JoystickEventTest, OnlyRightStickEventsKeepTheFormBetween44And84) {
    play();
    addBridge();
    frames(1);
    transformation->Transformation("heli");
    // The change to the helicopter takes 4 seconds, so it is complete and the form is shown by
    // now.
    seconds(4.1);
    eng::GameObject* heli = world.find("RobotHeli");
    struct Case {
        float height, after;
    };
    // Heights outside the range go to the nearer limit, 90 to 84 and 30 to 44, while the limits
    // themselves and 60 between them stay as they are.
    for (const Case c : {Case{90.0f, 84.0f}, Case{84.0f, 84.0f}, Case{60.0f, 60.0f},
                         Case{44.0f, 44.0f}, Case{30.0f, 44.0f}}) {
        heli->transform().setPosition({3.0f, c.height, -2.0f});
        left->move({0.0f, 1.0f});
        left->endMove();
        // The left stick moves and ends first with the height still out of range, which shows that
        // its events do not apply the limit.
        EXPECT_EQ(heli->transform().position().y, c.height) << "left stick";
        right->move({0.0f, 0.3f});
        // Only the height may change: x and z must come through the limit as they were set.
        EXPECT_EQ(heli->transform().position(), eng::Vec3(3.0f, c.after, -2.0f)) << c.height;
    }
    EXPECT_TRUE(logged("Current joystick plyerRobotHeli"));
    EXPECT_EQ(bridge->Player.get(), heli);
    // Taken when the bridge first ran and never refreshed: still the robot's.
    EXPECT_EQ(bridge->playerController.get(), animator);
}

TEST_F(JoystickEventTest, StopsListeningWhenDisabled) {
    play();
    addBridge();
    frames(1);
    bridge->setEnabled(false);
    // If the bridge still listened, this push would set "horizontal" to 2, as the same push does
    // below once it is enabled again.
    left->move({1.0f, 0.0f});
    EXPECT_NEAR(animator->getFloat("horizontal"), 0.0f, 1e-3f);
    bridge->setEnabled(true);
    left->move({1.0f, 0.0f});
    EXPECT_NEAR(animator->getFloat("horizontal"), 2.0f, 1e-3f);
}

} // namespace
