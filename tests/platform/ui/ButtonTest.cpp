// What a button press starts happens at the time of the frame that delivers the press.
#include "platform/Task.h"
#include "tests/platform/FrameSteps.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

// What a fire or pause button would start: a delayed call, a wait and a wait for the next
// frame; each notes the frame it ended on. Every update notes the frame's time.
class Starter : public eng::Component {
public:
    void update() override { updateTime = time().time; }
    void press() {
        pressTime = time().time;
        invoke("call", 0.1f, [this] { callFrame = time().frameCount; });
        startSequence(waitTenth());
        startSequence(nextFrame());
    }
    eng::Task waitTenth() {
        co_await eng::WaitSeconds{0.1f};
        waitFrame = time().frameCount;
    }
    eng::Task nextFrame() {
        co_await eng::NextFrame{};
        nextFrameFrame = time().frameCount;
    }

    double pressTime = -1.0, updateTime = -1.0;
    std::uint64_t callFrame = 0, waitFrame = 0, nextFrameFrame = 0;
};

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, APressCountsItsDelaysFromTheFrameThatDeliversIt) {
    Starter* starter = nullptr;
    eng::Button* fire = nullptr;
    build([&] {
        starter = world.createObject("starter")->addComponent<Starter>();
        fire = eng::ui::createButton(world, canvas(), "FireAction", "", {0.5f, 0.5f}, {0, 0});
        fire->then([&] { starter->press(); });
    });
    const eng::Vec2 centre = centreOf(*fire->gameObject().getComponent<eng::UiElement>());
    for (const FrameStep step : kFrameSteps) {
        SCOPED_TRACE(step.dt);
        frames(30, step.dt);
        pointer(centre, eng::PointerPhase::Down);
        pointer(centre, eng::PointerPhase::Up);
        frames(1, step.dt);
        const std::uint64_t pressFrame = world.time().frameCount;
        EXPECT_EQ(starter->pressTime, starter->updateTime)
            << "the press and the updates of its frame see one time";
        frames(step.framesPerTenth + 2, step.dt);
        EXPECT_EQ(starter->nextFrameFrame, pressFrame + 1);
        EXPECT_EQ(starter->callFrame, pressFrame + std::uint64_t(step.framesPerTenth));
        EXPECT_EQ(starter->waitFrame, pressFrame + std::uint64_t(step.framesPerTenth));
    }
}

} // namespace
