// Runs the real executable in a window under Xvfb with Mesa's software renderer, with the frame
// report and the frame-time overlay.
#include "tests/app/RunCommand.h"
#include "tests/platform/XvfbRerun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A test's headless and window runs start from the same command prefix, so they share one data
// directory and see each other's progress store.
class WindowFrameReport : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb::installed()) {
            GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
        }
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir =
            fs::temp_directory_path() / ("kolvaran-frame-report-run-" + std::to_string(::getpid()));
        // An id can come round again, so files left by a run that was cut short must go first; an
        // old frames.txt or progress.db would otherwise mix with this test's results.
        fs::remove_all(dir);
        fs::create_directories(dir);
        kolvaran = std::string(KOLVARAN_EXE) + " --data-dir " + (dir / "data").string();
    }
    // GoogleTest calls this even when SetUp skipped. The path is then still empty and there is
    // nothing to remove.
    void TearDown() override { fs::remove_all(dir); }
    // The prefix from xvfb::command is joined directly to the program's path, so it has to end in
    // a separator. The 320 by 240 window fits inside the 640 by 480 virtual screen.
    RunResult window(const std::string& args) {
        return runCommand(xvfb::command("640x480x24") + kolvaran + " --width 320 --height 240 " +
                          args);
    }
    fs::path dir;
    std::string kolvaran;
};

TEST_F(WindowFrameReport, EachFrameIsALineAndTheSummaryIsPrintedAtExit) {
    const fs::path report = dir / "frames.txt";
    const RunResult r = window("--frames 25 --report-frames " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    int lines = 0;
    // The count goes up after the body, so the failed read at the end of the file is not counted.
    // std::stod throws on a line that does not start with a number, so a heading in the report
    // would fail the test too.
    for (std::string line; std::getline(in, line); ++lines) {
        const double ms = std::stod(line);
        EXPECT_GT(ms, 0.0) << line;
        // One minute is a wide limit, because a software renderer can be slow: it catches nonsense
        // values and says nothing about speed.
        EXPECT_LT(ms, 60000.0) << line;
    }
    EXPECT_EQ(lines, 25);
    EXPECT_NE(r.output.find("frame times: 25 frames, median "), std::string::npos) << r.output;
}

TEST_F(WindowFrameReport, F3ShowsTheFrameTimeThePresetAndTheRenderScale) {
    const fs::path script = dir / "f3.txt";
    // No --frames is given, so the quit at frame 45 is what ends this run. Each press is released
    // one frame later, so the second key down is a new press and not a key still held.
    std::ofstream(script) << "at 2 key down F3\nat 3 key up F3\nat 40 dump "
                          << (dir / "shown.json").string() << "\nat 41 key down F3\n"
                          << "at 42 key up F3\nat 44 dump " << (dir / "hidden.json").string()
                          << "\nat 45 quit\n";
    const RunResult r = window("--script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Gives back the whole object as JSON text, so one substring search can look at its text or at
    // its active flag. An object missing from the dump gives nullopt, which is different from one
    // that is listed but hidden.
    const auto overlayText = [](const fs::path& dump) -> std::optional<std::string> {
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        for (const auto& object : state["objects"]) {
            if (object["name"] == "frameTimeText") {
                return object.dump();
            }
        }
        return std::nullopt;
    };
    const auto shown = overlayText(dir / "shown.json");
    ASSERT_TRUE(shown) << "no overlay after F3";
    // The pattern after this accepts a scale from 0.50 to 0.99, or exactly 1.00, always with two
    // decimals: 0.75 passes, 0.45 and 1.10 do not.
    EXPECT_NE(shown->find(" ms  "), std::string::npos) << *shown;
    // The default preset, auto, with the preset it draws with and its scale.
    EXPECT_TRUE(std::regex_search(*shown, std::regex("preset auto (low|medium|high)  scale "
                                                     "(0\\.[5-9]\\d|1\\.00)")))
        << *shown;
    // The second F3 hides it again; the dump lists it as not active.
    const auto hidden = overlayText(dir / "hidden.json");
    ASSERT_TRUE(hidden);
    EXPECT_NE(hidden->find("\"active\":false"), std::string::npos) << *hidden;
}

TEST_F(WindowFrameReport, AReportIsNeverWrittenOverTheProgressStore) {
    // This run creates the store with a known value in it. The refusal needs an existing store to
    // protect, and the last check needs the 350 to look for.
    ASSERT_EQ(runCommand(kolvaran + " --headless --frames 1 --pref InitialState=1 --pref "
                                    "CashPref=350")
                  .exitCode,
              0);
    const fs::path store = dir / "data" / "progress.db";
    const auto sizeBefore = fs::file_size(store);
    const RunResult r = window("--frames 5 --report-frames " + store.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(
        r.output.find("frame report " + store.string() + " not written: it is the progress store"),
        std::string::npos)
        << r.output;
    EXPECT_EQ(fs::file_size(store), sizeBefore);
    // No --pref is passed this time, so the 350 can only come from the store on disk. An equal
    // file size alone would not show that the contents survived.
    const RunResult after = runCommand(kolvaran + " --headless --frames 1 --dump-state " +
                                       (dir / "after.json").string());
    ASSERT_EQ(after.exitCode, 0) << after.output;
    std::ifstream in(dir / "after.json");
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["CashPref"], 350);
}

} // namespace
