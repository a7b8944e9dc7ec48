// The on-screen joystick driven by touch, by keys and by scripts.
#include "tests/platform/ui/UiFixture.h"

using eng::Vec2;
namespace ui = eng::ui;

namespace {

// Equality is defaulted over kind, name and axes, so whole lists of events can be compared
// exactly; an "ended" event leaves its axes at zero.
struct Event {
    std::string kind; // "moved" or "ended"
    std::string name;
    Vec2 axes{0.0f};
    friend bool operator==(const Event&, const Event&) = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows readable events
// rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.kind << " " << e.name << " (" << e.axes.x << ", " << e.axes.y << ")";
}

// Events of every subscribed stick land in one list in the order they are raised, so a test can
// check the order across sticks as well as the events themselves.
class JoystickTest : public UiTest {
protected:
    // A stick of 200 pixels centred at (200, 520) on the screen.
    void SetUp() override {
        build([&] {
            // The anchor is the bottom left corner and the offset counts upwards, so 200 up on a
            // screen 720 high is y = 520 measured from the top.
            stick = ui::createJoystick(world, canvas(), "joyStick", "LeftJoyStick", {0.0f, 0.0f},
                                       {200.0f, 200.0f}, 200.0f);
        });
        subscribe(*stick);
    }
    // The callbacks write to the fixture's list through `this`. A test that creates a second stick
    // calls this again, and the name in each event tells the two apart.
    void subscribe(eng::Joystick& j) {
        j.subscribeMoved([this](const std::string& name, Vec2 axes) {
            events.push_back({"moved", name, axes});
        });
        j.subscribeEnded([this](const std::string& name) { events.push_back({"ended", name}); });
    }
    // Hands over the events gathered since the last call and leaves the list empty, so each
    // expectation covers only the frames run in between.
    std::vector<Event> take() { return std::exchange(events, {}); }

    eng::Joystick* stick = nullptr;
    std::vector<Event> events;
    const Vec2 centre{200.0f, 520.0f};
};

TEST_F(JoystickTest, TouchRaisesMovedEveryFrameWhileHeldAndEndedOnRelease) {
    // The touches below are offsets from this point, so a wrong layout stops the test here.
    ASSERT_EQ(centreOf(*stick), centre);
    pointer(centre + Vec2(50.0f, 0.0f), eng::PointerPhase::Down); // half way to the right rim
    frames(1);
    // The stick's radius is 100, so 50 pixels give 50 / 100 = 0.5.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.5f, 0.0f}}}));
    frames(1); // still held: the same axes again
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.5f, 0.0f}}}));

    // Screen y grows downwards but the stick's y axis points up, so -50 pixels become +0.5.
    pointer(centre + Vec2(0.0f, -50.0f), eng::PointerPhase::Move); // half way up the screen
    frames(1);
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.0f, 0.5f}}}));
    // The offset (300, 400) is 500 long. Cut to length one it is (0.6, 0.8), and turning y over
    // gives (0.6, -0.8).
    pointer(centre + Vec2(300.0f, 400.0f), eng::PointerPhase::Move); // far outside: on the rim
    frames(1);
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.6f, -0.8f}}}));

    pointer(centre + Vec2(300.0f, 400.0f), eng::PointerPhase::Up);
    frames(2);
    // Two frames ran, yet the end is reported once: unlike "moved", it does not repeat.
    EXPECT_EQ(take(), (std::vector<Event>{{"ended", "LeftJoyStick"}}));
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->axes(), Vec2(0.0f));
}

TEST_F(JoystickTest, WhileNotActivatedTouchesAndKeysAreIgnored) {
    stick->activated = false;
    stick->keys = eng::JoystickKeys::Arrows;
    pointer(centre, eng::PointerPhase::Down);
    world.input().keyEvent(eng::Key::Up, true);
    frames(2);
    pointer(centre, eng::PointerPhase::Up);
    frames(1);
    // The release is silent too: a touch that never moved the stick has no end to report.
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(ui->joystick(world, "LeftJoyStick", 1.0f, 0.0f),
              "joystick \"LeftJoyStick\" is not activated");

    // Switched off while held: it stays silent until switched on again.
    stick->activated = true;
    // The arrow key is let go first, so that only the touch can drive the stick from here on.
    world.input().keyEvent(eng::Key::Up, false);
    pointer(centre + Vec2(0.0f, -100.0f), eng::PointerPhase::Down);
    frames(1);
    stick->activated = false;
    frames(2);
    stick->activated = true;
    frames(1);
    // Four frames ran and only the first and the last report. Switching off raises no "ended", and
    // the finger still down is picked up again without a new press.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.0f, 1.0f}},
                                          {"moved", "LeftJoyStick", {0.0f, 1.0f}}}));
}

TEST_F(JoystickTest, ArrowKeysDriveTheStickBoundToThem) {
    eng::Joystick* right = nullptr;
    build([&] {
        right = ui::createJoystick(world, canvas(), "heliStick", "HeliRightJoyStick", {1.0f, 0.0f},
                                   {-200.0f, 200.0f});
    });
    // This stick is given no keys, but it shares the event list, so any move of it would show up
    // in the checks below.
    subscribe(*right);
    stick->keys = eng::JoystickKeys::Arrows;
    eng::Input& keys = world.input();

    keys.keyEvent(eng::Key::S, true); // the fire key moves no stick
    frames(1);
    EXPECT_TRUE(take().empty());

    keys.keyEvent(eng::Key::Up, true);
    frames(1);
    keys.keyEvent(eng::Key::Right, true);
    frames(1);
    // Two arrows together give (1, 1), which is scaled back to length one: each axis is the square
    // root of 0.5, about 0.707, so a diagonal is no stronger than a single arrow.
    const float d = std::sqrt(0.5f);
    const std::vector<Event> seen = take();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Event{"moved", "LeftJoyStick", {0.0f, 1.0f}}));
    EXPECT_EQ(seen[1].name, "LeftJoyStick");
    EXPECT_NEAR(seen[1].axes.x, d, 1e-6f);
    EXPECT_NEAR(seen[1].axes.y, d, 1e-6f);

    keys.keyEvent(eng::Key::Up, false);
    keys.keyEvent(eng::Key::Right, false);
    // Both keys go up before the frame runs, so the stick passes straight from the diagonal to its
    // end, with no move in between.
    frames(1);
    EXPECT_EQ(take(), (std::vector<Event>{{"ended", "LeftJoyStick"}}));
}

TEST_F(JoystickTest, AnEndedSubscriberThatAsksForTheLayoutLeavesTheKeyPassIntact) {
    stick->keys = eng::JoystickKeys::Arrows;
    eng::Joystick* second = nullptr;
    build([&] {
        second = ui::createJoystick(world, canvas(), "heliStick", "HeliRightJoyStick", {1.0f, 0.0f},
                                    {-200.0f, 200.0f});
    });
    // Both sticks listen to the same arrows, so one key release has to end both in the same pass.
    second->keys = eng::JoystickKeys::Arrows;
    subscribe(*second);
    // Letting go shows a row of hints and asks the interface about them at once: the layout is
    // built again, bigger, while the keys are still being handed to the sticks.
    stick->subscribeEnded([&](const std::string&) {
        // The 64 new elements far outnumber the few already on the canvas, so the layout built
        // during the callback really has to grow.
        for (int i = 0; i < 64; ++i) {
            ui::createImage(world, canvas(), "hint" + std::to_string(i), eng::Vec4(1.0f))
                ->place({0.0f, 1.0f}, {20.0f * float(i), -20.0f}, {10.0f, 10.0f});
        }
        // The point is the middle of the screen, clear of both sticks and of the hints along the
        // top edge, so the answer is false.
        EXPECT_FALSE(ui->pointerOverUi(world, {640.0f, 360.0f}));
    });
    world.input().keyEvent(eng::Key::Up, true);
    frames(1);
    // Drops the "moved" events of both sticks; only the release matters below.
    take();
    world.input().keyEvent(eng::Key::Up, false);
    frames(1);
    // The second stick must still hear of the release after the first one's subscriber has had the
    // layout rebuilt.
    EXPECT_EQ(take(),
              (std::vector<Event>{{"ended", "LeftJoyStick"}, {"ended", "HeliRightJoyStick"}}));
}

TEST_F(JoystickTest, ScriptHoldsTheStickUntilItsEnd) {
    // As the script runner does it: at the start of a frame.
    input->actions.push_back(
        [&](eng::World& w) { EXPECT_EQ(ui->joystick(w, "LeftJoyStick", 0.5f, 2.0f), ""); });
    frames(1);
    // Each axis is limited to 1 by itself: (0.5, 2) becomes (0.5, 1), not a vector shortened to
    // the rim as with a touch.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.5f, 1.0f}}}));
    frames(2);
    // One script call is enough: the stick stays held and reports in each frame until it is told
    // to end.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.5f, 1.0f}},
                                          {"moved", "LeftJoyStick", {0.5f, 1.0f}}}));
    EXPECT_EQ(ui->joystickEnd(world, "joyStick"), ""); // by object name as well
    frames(1);
    EXPECT_EQ(take(), (std::vector<Event>{{"ended", "LeftJoyStick"}}));

    // Script calls answer with an empty string on success and with the reason when they fail.
    EXPECT_EQ(ui->joystick(world, "RightJoyStick", 0.0f, 0.0f),
              "no shown joystick named \"RightJoyStick\"");
    EXPECT_EQ(ui->joystickEnd(world, "RightJoyStick"), "no shown joystick named \"RightJoyStick\"");
}

TEST_F(JoystickTest, HidingAHeldStickEndsItsMoveAndUnsubscribedHearNothing) {
    int extra = 0;
    // A second subscriber beside the fixture's own: the id returned here removes this one alone.
    const int id = stick->subscribeMoved([&](const std::string&, Vec2) { ++extra; });
    pointer(centre, eng::PointerPhase::Down);
    frames(1);
    EXPECT_EQ(extra, 1);
    stick->unsubscribe(id);
    stick->gameObject().setActive(false); // the transformation hides the controls
    frames(1);
    EXPECT_EQ(extra, 1);
    // A touch at the very centre counts as holding, so it reports a move with zero axes. Hiding
    // the stick then ends that move without waiting for the finger.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.0f, 0.0f}},
                                          {"ended", "LeftJoyStick"}}));
    stick->gameObject().setActive(true);
    pointer(centre, eng::PointerPhase::Up); // the old touch ends elsewhere: nothing more
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(JoystickTest, OneFingerHoldsTheStickWhileAnotherPressesAButton) {
    int fired = 0;
    build([&] {
        ui::createButton(world, canvas(), "Fire", "", {1.0f, 0.0f}, {-200.0f, 200.0f})->then([&] {
            ++fired;
        });
    });
    // The last argument tells the fingers apart: 1 stays on the stick while 2 taps the button,
    // whose centre is (1280 - 200, 720 - 200) = (1080, 520).
    pointer(centre + Vec2(0.0f, -50.0f), eng::PointerPhase::Down, 1);
    frames(1);
    pointer({1080.0f, 520.0f}, eng::PointerPhase::Down, 2);
    pointer({1080.0f, 520.0f}, eng::PointerPhase::Up, 2);
    frames(1);
    EXPECT_EQ(fired, 1);
    // One move for each of the two frames: the second finger neither ends nor shifts the first
    // one's hold.
    EXPECT_EQ(take(), (std::vector<Event>{{"moved", "LeftJoyStick", {0.0f, 0.5f}},
                                          {"moved", "LeftJoyStick", {0.0f, 0.5f}}}));
    pointer(centre, eng::PointerPhase::Up, 1);
    frames(1);
    EXPECT_EQ(take(), (std::vector<Event>{{"ended", "LeftJoyStick"}}));
}

} // namespace
