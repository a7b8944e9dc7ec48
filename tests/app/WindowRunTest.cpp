// Runs the window's frame loop in this process under Xvfb with Mesa's software renderer.
#include "app/WindowRun.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "tests/platform/XvfbRerun.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

} // namespace
