// Runs the window's frame loop in this process under Xvfb with Mesa's software renderer.
#include "app/WindowRun.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/XvfbRerun.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class ThrowsOnThirdFrame : public eng::Component {
public:
    void update() override {
        if (++frames_ == 3) {
            throw std::runtime_error("a fault in game code");
        }
    }

private:
    int frames_ = 0;
};

TEST(WindowRun, AnInternalErrorLeavesTheRunWithoutTouchingGlAfterTheWindowCloses) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    {
        eng::World world;
        {
            eng::World::BuildScope scope(world);
            world.createObject("MainCamera")->addComponent<eng::Camera>();
            world.createObject("fault")->addComponent<ThrowsOnThirdFrame>();
        }
        Options options;
        options.frames = 10;
        options.width = 160;
        options.height = 120;
        // The error goes up to main, which reports it; the renderer must not reach for the
        // closed window's GL context when the world goes afterwards.
        EXPECT_THROW(runWindowed(world, options, ParsedScript{}), std::runtime_error);
    }
    eng::Log::setEcho(true);
}

class StepRecorder : public eng::Component {
public:
    void update() override { steps->push_back(world().time().deltaTime); }
    std::vector<float>* steps = nullptr;
};

struct SmallWindowScene {
    SmallWindowScene() {
        eng::World::BuildScope scope(world);
        world.addSystem<eng::SoundSystem>(world, /*headless=*/true);
        world.createObject("MainCamera")->addComponent<eng::Camera>();
        world.createObject("recorder")->addComponent<StepRecorder>()->steps = &steps;
        options.width = 160;
        options.height = 120;
    }
    std::unique_ptr<WindowRun> start(WindowPacing pacing) {
        int exitCode = -1;
        auto run = WindowRun::start(world, options, script, pacing, exitCode);
        EXPECT_EQ(exitCode, 0);
        return run;
    }
    eng::World world;
    Options options;
    ParsedScript script; // the run's script feeder reads it for as long as the run lasts
    std::vector<float> steps;
};

// A scripted run in a page plays a headless run's frames: each one the fixed step, however long
// the browser took between them, and the run is over after the frames asked for.
TEST(WindowRun, AFixedStepRunsEveryFrameOnThatStepAndEndsAfterItsFrames) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    {
        SmallWindowScene scene;
        scene.options.frames = 5;
        auto run = scene.start(WindowPacing{1.0 / 30.0, /*waitWhilePaused=*/false});
        ASSERT_TRUE(run);
        int calls = 0;
        while (run->frame()) {
            ++calls;
        }
        EXPECT_EQ(calls, 4) << "the fifth frame ends the run";
        EXPECT_FALSE(run->frame()) << "an ended run stays ended";
        EXPECT_EQ(run->framesRun(), 5);
        EXPECT_EQ(scene.steps, std::vector<float>(5, 1.0f / 30.0f));
        EXPECT_EQ(run->finish(), 0);
    }
    eng::Log::setEcho(true);
}

// A hidden browser tab: no game frame runs and nothing sounds until it is shown again, and a
// paused frame returns at once instead of waiting for the window. A measured run plays on.
TEST(WindowRun, TheBackgroundPausesAndSilencesUntilItEndsButNotAMeasuredRun) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    {
        SmallWindowScene scene;
        auto run = scene.start(WindowPacing{1.0 / 60.0, /*waitWhilePaused=*/false});
        ASSERT_TRUE(run);
        auto* sound = scene.world.system<eng::SoundSystem>();
        ASSERT_TRUE(run->frame());
        run->setBackground(true);
        EXPECT_TRUE(run->paused());
        EXPECT_TRUE(sound->muted());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(run->frame());
        }
        EXPECT_EQ(scene.steps.size(), 1u) << "no game frame while hidden";
        run->setBackground(false);
        EXPECT_FALSE(run->paused());
        EXPECT_FALSE(sound->muted());
        ASSERT_TRUE(run->frame());
        EXPECT_EQ(scene.steps.size(), 2u);
        EXPECT_EQ(run->finish(), 0);
    }
    {
        SmallWindowScene scene;
        scene.options.frames = 3;
        auto run = scene.start(WindowPacing{1.0 / 60.0, /*waitWhilePaused=*/false});
        ASSERT_TRUE(run);
        run->setBackground(true);
        EXPECT_FALSE(run->paused());
        while (run->frame()) {
        }
        EXPECT_EQ(scene.steps.size(), 3u);
        EXPECT_EQ(run->finish(), 0);
    }
    eng::Log::setEcho(true);
}

} // namespace
