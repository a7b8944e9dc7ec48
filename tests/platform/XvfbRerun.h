#pragma once

// GL tests need a display. Without one, a test runs this test binary again for itself under
// Xvfb with Mesa's software renderer and takes that run's result as its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace xvfb {

inline constexpr const char* kInsideFlag = "KOLVARAN_TEST_INSIDE_XVFB";

inline bool inside() {
    return std::getenv(kInsideFlag) != nullptr;
}

inline bool installed() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs the current test again under Xvfb; false with its output when it failed.
inline bool rerunCurrentTest(std::string& output) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = std::string(info->test_suite_name()) + "." + info->name();
    // The GL driver and SDL's D-Bus connection keep a few blocks to the end of the process,
    // which a leak-checking build would report as ours.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(kInsideFlag) +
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

} // namespace xvfb

// The first line of a GL test's body: outside Xvfb it runs the test there (or skips it
// without xvfb-run) and ends the body with that result.
#define RUN_UNDER_XVFB()                                                                           \
    do {                                                                                           \
        if (!xvfb::inside()) {                                                                     \
            if (!xvfb::installed()) {                                                              \
                GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";          \
            }                                                                                      \
            std::string xvfbOutput;                                                                \
            EXPECT_TRUE(xvfb::rerunCurrentTest(xvfbOutput)) << xvfbOutput;                         \
            return;                                                                                \
        }                                                                                          \
    } while (false)
