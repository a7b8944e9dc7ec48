/*
 * Drives a button and a joystick with queued keyboard and controller input and checks what they
 * report. Key and pad changes wait in two queue systems, are delivered as a frame runs, and reach
 * the controls through ControlKey and StickKeys; callbacks registered by the fixture count or
 * record the outcome. A test therefore queues a change, runs a frame and then reads the counters.
 */
#include "player/ControlKey.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "player/StickKeys.h"
#include "tests/level/LevelFixture.h"

namespace {

// Controller buttons handed to the frame at its start, as the window would.
class QueuedPad final : public eng::EngineSystem {
public:
    void beginFrame(eng::World& world) override {
        for (const auto& [button, down] : pending) {
            world.input().gamepad().buttonEvent(button, down);
        }
        // Without the clear, the same press would be delivered again on each later frame.
        pending.clear();
    }
    std::vector<std::pair<eng::GamepadButton, bool>> pending;
};

// A control set with one button (counting its holds, releases and presses) bound to Up and
// the controller's left shoulder, and a stick driven by W A X D and the right stick.
class ControlKeyTest : public WorldTest {
protected:
    ControlKeyTest() {
        keys = world.addSystem<QueuedKeys>();
        pad = world.addSystem<QueuedPad>();
        eng::World::BuildScope scope(world);
        controls = world.createObject("bikeControls");
        eng::GameObject* b = world.createObject("BikeAccelForward", controls);
        b->addComponent<eng::Image>();
        button = b->addComponent<eng::Button>();
        // The callbacks write into the fixture's members, so the counters add up over a whole test
        // and each check states a running total.
        button->onPointerDown.push_back([this] { ++downs; });
        button->onPointerUp.push_back([this] { ++ups; });
        button->then([this] { ++presses; });
        auto* key = b->addComponent<ControlKey>();
        key->key = eng::Key::Up;
        key->padButton = eng::GamepadButton::LeftShoulder;
        eng::GameObject* s = world.createObject("HeliRightJoyStick", controls);
        stick = s->addComponent<eng::Joystick>();
        stick->subscribeMoved([this](const std::string&, eng::Vec2 axes) { stickAxes = axes; });
        stick->subscribeEnded([this](const std::string&) { ++stickEnds; });
        auto* drive = s->addComponent<StickKeys>();
        drive->left = eng::Key::A;
        drive->right = eng::Key::D;
        drive->down = eng::Key::X;
        drive->up = eng::Key::W;
        drive->padRightStick = true;
    }
    // Runs one frame after queuing, so the change has been delivered when this returns and the
    // counters can be read straight away.
    void key(eng::Key k, bool down) {
        keys->pending.emplace_back(k, down);
        frames(1);
    }
    QueuedKeys* keys = nullptr;
    QueuedPad* pad = nullptr;
    eng::GameObject* controls = nullptr;
    eng::Button* button = nullptr;
    eng::Joystick* stick = nullptr;
    int downs = 0, ups = 0, presses = 0, stickEnds = 0;
    eng::Vec2 stickAxes{0.0f};
};

TEST_F(ControlKeyTest, AKeyHoldsPressesAndLetsGoOfItsShownButton) {
    frames(1);
    key(eng::Key::Up, true);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(presses, 1);
    frames(5);
    EXPECT_EQ(downs, 1); // held, not repeated
    key(eng::Key::Up, false);
    EXPECT_EQ(ups, 1);
    // The shoulder button adds to the same total as the key: one press from Up and one from the
    // pad make 2.
    pad->pending.emplace_back(eng::GamepadButton::LeftShoulder, true);
    frames(1);
    EXPECT_EQ(presses, 2);
}

TEST_F(ControlKeyTest, AHiddenControlSetIgnoresItsKeysAndLetsGoOfWhatWasHeld) {
    frames(1);
    key(eng::Key::Up, true);
    controls->setActive(false); // a transformation starts while the key is down
    // No frame has run since the controls were hidden, so the release comes from setActive itself
    // and not from a later update.
    EXPECT_EQ(ups, 1);
    key(eng::Key::Up, false);
    // A fresh press while hidden: a control that still listened would raise presses to 2.
    key(eng::Key::Up, true);
    key(eng::Key::W, true);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(stickAxes, eng::Vec2(0.0f));
}

TEST_F(ControlKeyTest, KeysAndTheRightStickDriveTheJoystickUntilLetGo) {
    frames(1);
    key(eng::Key::W, true);
    EXPECT_EQ(stickAxes, eng::Vec2(0.0f, 1.0f));
    key(eng::Key::A, true);
    // W and A together give a direction of length 1 rather than (-1, 1), so each part is 1/√2,
    // about 0.7071.
    EXPECT_NEAR(stickAxes.x, -0.7071f, 1e-3f);
    key(eng::Key::W, false);
    key(eng::Key::A, false);
    // Letting go of W left A still held, so the stick ended once, at the second release, and not
    // once per key.
    EXPECT_EQ(stickEnds, 1);
    world.input().gamepad().connected = true;
    world.input().gamepad().rightStick = {0.0f, -0.5f};
    frames(1);
    EXPECT_EQ(stickAxes, eng::Vec2(0.0f, -0.5f));
}

} // namespace
