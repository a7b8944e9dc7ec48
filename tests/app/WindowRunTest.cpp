// Runs the window's frame loop in this process under Xvfb with Mesa's software renderer.
#include "app/WindowRun.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>

namespace {

constexpr const char* kInsideXvfb = "KOLVARAN_WINDOW_RUN_TEST_INSIDE_XVFB";

// Runs this test binary again under Xvfb for one test; false with its output when it failed.
bool rerunUnderXvfb(const std::string& test, std::string& output) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(kInsideXvfb) +
                                "=1 ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run "
                                "-a -s '-screen 0 640x480x24' " +
                                self + " --gtest_filter=" + test + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           output.find("[  PASSED  ] 1 test") != std::string::npos;
}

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
    if (!std::getenv(kInsideXvfb)) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
        }
        std::string output;
        EXPECT_TRUE(rerunUnderXvfb(
            "WindowRun.AnInternalErrorLeavesTheRunWithoutTouchingGlAfterTheWindowCloses", output))
            << output;
        return;
    }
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
        options.extra = {{"width", "160"}, {"height", "120"}};
        // The error goes up to main, which reports it; the renderer must not reach for the
        // closed window's GL context when the world goes afterwards.
        EXPECT_THROW(runWindowed(world, options, ParsedScript{}), std::runtime_error);
    }
    eng::Log::setEcho(true);
}

} // namespace
