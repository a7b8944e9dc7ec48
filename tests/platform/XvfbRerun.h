#pragma once

// GL tests need a display. Without one, a test runs this test binary again for itself under
// Xvfb with Mesa's software renderer and takes that run's result as its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb {

inline constexpr const char* kInsideFlag = "KOLVARAN_TEST_INSIDE_XVFB";

inline bool inside() {
    return std::getenv(kInsideFlag) != nullptr;
}

inline bool installed() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The start of a command line that runs a program under an Xvfb of its own with Mesa's software
// renderer. The GL driver and SDL's D-Bus connection keep a few blocks to the end of the
// process, which a leak-checking build would report as ours. Test processes start servers at
// the same moment when the suite runs in parallel, and `-a` alone lets two of them take the same
// display: each looks for a free one from a number of its own.
inline std::string command(const std::string& screen = "640x480x24") {
    return "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -n " +
           std::to_string(100 + ::getpid() % 30000) + " -a -s '-screen 0 " + screen + "' ";
}

// Runs the current test again under Xvfb; false with its output when it failed.
inline bool rerunCurrentTest(std::string& output) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = std::string(info->test_suite_name()) + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string line =
        std::string(kInsideFlag) + "=1 " + command() + self + " --gtest_filter=" + test + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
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
