// Input scripts against the user interface, through the headless runner's frame loop.
#include "app/HeadlessRun.h"
#include "app/InputScript.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

// Checks that scripted input reaches user interface callbacks: buildMenu sets up a camera, a
// tappable object, two buttons and a joystick, and the test plays ten script lines against them
// through runHeadless. Counts is the shared state: the test owns it, the callbacks and TapCounter
// write to it by reference, and the test reads it once the run has returned.
struct Counts {
    int play = 0, pause = 0, taps = 0, moved = 0, ended = 0;
    std::vector<long> playFrames;
};

// Adds one to an int owned elsewhere for each OnMouseDown message, so that int must stay alive as
// long as messages can arrive.
class TapCounter : public eng::Component {
public:
    explicit TapCounter(int& taps) : taps_(taps) {}
    void awake() override {
        receive("OnMouseDown", [this](const eng::MessageArg&) { ++taps_; });
    }

private:
    int& taps_;
};

void buildMenu(eng::World& world, Counts& counts) {
    eng::GameObject* cam = world.createObject("MainCamera");
    cam->setTag("MainCamera");
    cam->addComponent<eng::Camera>();
    cam->transform().setPosition({0.0f, 0.0f, -10.0f});
    world.createObject("Gun1")->addComponent<TapCounter>(counts.taps);

    eng::GameObject* canvas = eng::ui::createCanvas(world, "Canvas");
    // The anchor counts y upwards and the script counts it downwards: 0.5 x 1280 = 640 and (1 -
    // 0.8) x 720 = 144. The captures refer to the test's own world and counts, so they stay valid
    // after buildMenu returns.
    eng::ui::createButton(world, canvas, "btn_Play", "Play", {0.5f, 0.8f}, {0, 0})->then([&] {
        ++counts.play;
        counts.playFrames.push_back(long(world.time().frameCount));
    });
    eng::ui::createButton(world, canvas, "Pause", "Pause", {0.9f, 0.9f}, {0, 0})->then([&] {
        ++counts.pause;
    });
    eng::Joystick* stick =
        eng::ui::createJoystick(world, canvas, "joyStick", "LeftJoyStick", {0.15f, 0.25f}, {0, 0});
    stick->subscribeMoved([&](const std::string&, eng::Vec2) { ++counts.moved; });
    stick->subscribeEnded([&](const std::string&) { ++counts.ended; });
}

TEST(HeadlessUiTest, ScriptedClicksPointersTapsAndJoysticksReachTheUserInterface) {
    eng::Log::setEcho(false);
    // Lines left by an earlier test in the same process could otherwise satisfy the search below.
    eng::Log::clearLines();
    eng::World world;
    world.addSystem<eng::UiSystem>();
    Counts counts;
    world.setSceneTable({{"menu", [&](eng::World& w) { buildMenu(w, counts); }}});
    world.loadSceneNow(0);

    // btn_Play's centre is (640, 144) at 1280 x 720.
    const ParsedScript script = parseScript("at 1 click btn_Play\n"
                                            "at 3 pointer 640 144 down\n"
                                            "at 3 pointer 640 144 up\n"
                                            "at 4 pointer 10 10 down\n"
                                            "at 4 pointer 10 10 up\n"
                                            "at 5 click Missing\n"
                                            "at 6 tap Gun1\n"
                                            "at 7 joystick LeftJoyStick 0 1\n"
                                            "at 10 joystick-end LeftJoyStick\n"
                                            "at 12 quit\n");
    ASSERT_EQ(script.error, "");
    Options options;
    options.headless = true;
    EXPECT_EQ(runHeadless(world, options, script), 0);

    // One from the click by name and one from the pointer pair at (640, 144); the pair at (10, 10)
    // adds none.
    EXPECT_EQ(counts.play, 2);
    // Pointer events of a frame are delivered in that frame, which has its clock already: the
    // world counts frames from 1 where the script counts from 0, so script frames 1 and 3.
    EXPECT_EQ(counts.playFrames, (std::vector<long>{2, 4}));
    EXPECT_EQ(counts.pause, 0);
    EXPECT_EQ(counts.taps, 1);
    EXPECT_EQ(counts.moved, 3); // frames 7, 8 and 9
    EXPECT_EQ(counts.ended, 1);
    const auto& log = eng::Log::lines();
    // The refused click does not end the run, as the later tap and joystick lines are still
    // counted. The 6 is the line's place in the script, not its frame, which is 5.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "script line 6 refused: no shown object named \"Missing\""),
              log.end());
    eng::Log::setEcho(true);
}

} // namespace
