#include "app/FrameTimeReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A frame runs from its start to the next one's; a pause or the end closes the open frame, and
// the time until the next start belongs to no frame.
TEST(FrameClock, AFrameRunsFromItsStartToTheNextOrToAnInterruption) {
    struct Step {
        bool start; // else an interruption
        double at;
        double expectedMs; // < 0: no frame ends here
    };
    const Step steps[] = {
        {true, 10.000, -1},  // the first start ends nothing
        {true, 10.016, 16},  //
        {true, 10.050, 34},  // a slow frame
        {false, 10.060, 10}, // paused: the frame ends with the pause
        {false, 10.070, -1}, // a second interruption has no frame open
        {true, 25.000, -1},  // back from the pause, 15 s later: not a frame
        {true, 25.020, 20},  //
        {false, 25.025, 5},  // the end of the run closes the last frame
    };
    FrameClock clock;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        const std::optional<double> ms =
            s.start ? clock.frameStarts(s.at) : clock.interrupted(s.at);
        if (s.expectedMs < 0) {
            EXPECT_FALSE(ms);
        } else {
            ASSERT_TRUE(ms);
            EXPECT_NEAR(*ms, s.expectedMs, 1e-6);
        }
    }
}

class FrameTimeReportFile : public ::testing::Test {
protected:
    FrameTimeReportFile() {
        dir = fs::temp_directory_path() / ("kolvaran-frame-report-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~FrameTimeReportFile() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FrameTimeReportFile, WritesEveryFrameAsOneNumberALineAndSumsThemUp) {
    std::string error;
    auto report = FrameTimeReport::open(dir / "frames.txt", error);
    ASSERT_TRUE(report) << error;
    for (double ms : {16.6667, 17.0, 40.25, 16.0}) {
        report->add(ms);
    }
    ASSERT_TRUE(report->close(error)) << error;
    std::ifstream in(dir / "frames.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "16.667\n17.000\n40.250\n16.000\n");
    const eng::FrameTimeSummary s = report->summary();
    EXPECT_EQ(s.frames, 4u);
    EXPECT_DOUBLE_EQ(s.median, 16.6667);
    EXPECT_DOUBLE_EQ(s.p99, 40.25);
    EXPECT_EQ(summaryLine(s), "frame times: 4 frames, median 16.7 ms, p90 40.2 ms, p99 40.2 ms");
}

TEST_F(FrameTimeReportFile, ANewReportReplacesAnOldOne) {
    std::ofstream(dir / "frames.txt") << "1\n2\n3\n4\n5\n";
    std::string error;
    auto report = FrameTimeReport::open(dir / "frames.txt", error);
    ASSERT_TRUE(report) << error;
    report->add(8.0);
    ASSERT_TRUE(report->close(error)) << error;
    std::ifstream in(dir / "frames.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "8.000\n");
}

TEST_F(FrameTimeReportFile, AFileThatCannotBeWrittenSaysWhy) {
    std::string error;
    EXPECT_FALSE(FrameTimeReport::open(dir, error));
    EXPECT_EQ(error, "it is a folder");
    EXPECT_FALSE(FrameTimeReport::open(dir / "missing" / "frames.txt", error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(FrameTimeReportFile, AFullDiskFailsTheCloseButKeepsTheSummary) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    std::string error;
    auto report = FrameTimeReport::open("/dev/full", error);
    ASSERT_TRUE(report) << error;
    for (int i = 0; i < 10000; ++i) { // more than one buffer's worth
        report->add(16.0);
    }
    EXPECT_FALSE(report->close(error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(report->summary().frames, 10000u);
}

} // namespace
