// Runs the real executable in a window under Xvfb with Mesa's software renderer and looks at
// the picture it wrote.
#include "platform/image/PictureFile.h"
#include "tests/app/RunCommand.h"
#include "tests/app/ScriptLines.h"
#include "tests/platform/XvfbRerun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The parameter is extra command-line text that picks the GL context: empty for the default one,
// or --gles.
class WindowScreenshot : public ::testing::TestWithParam<const char*> {
protected:
    WindowScreenshot() {
        dir = fs::temp_directory_path() / ("kolvaran-window-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Both parameters may run in one process and so get the same directory name. Removing it after
    // each test keeps the second from reading the first one's city.png.
    ~WindowScreenshot() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(WindowScreenshot, DemoCityDrawsAPictureWithManyColours) {
    if (!xvfb::installed()) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    }
    const fs::path png = dir / "city.png";
    // Neither --width nor --height is passed, so the size checks below also hold the default
    // window to 1280 by 720.
    const RunResult r =
        runCommand(xvfb::command("1280x720x24") + std::string(KOLVARAN_EXE) + " --data-dir " +
                   (dir / "data").string() + " --scene demoCity --frames 30 " + GetParam() +
                   " --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto image = eng::readPicture(png);
    ASSERT_TRUE(image) << r.output;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);

    // Lit, shaded and fogged buildings give hundreds of colours; a blank or cleared window one.
    std::set<std::uint32_t> colours;
    long dark = 0;
    // Pixels are four bytes each, and the i + 3 bound keeps the read of a whole pixel inside the
    // buffer, even for an empty picture.
    for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        const std::uint8_t* p = &image->pixels[i];
        // Packs red, green and blue into one number and leaves alpha out, so that pixels differing
        // only in alpha count as one colour. For example 255, 128, 0 becomes 16744448.
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        // The sum of the three channels is compared, not each channel: 9, 10, 10 adds up to 29 and
        // is dark, 10, 10, 10 adds up to 30 and is not.
        dark += p[0] + p[1] + p[2] < 30 ? 1 : 0;
    }
    EXPECT_GT(colours.size(), 200u) << r.output;
    // Half of 1280 by 720 is 460800 pixels, so dark areas are fine as long as they cover less than
    // that.
    EXPECT_LT(dark, image->width * image->height / 2) << "mostly black: nothing was drawn";
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowScreenshot, ::testing::Values("", "--gles"),
                         [](const auto& param) {
                             // GoogleTest wants a non-empty test name suffix without dashes, so
                             // neither parameter can serve as its own name.
                             return std::string(param.param).empty() ? "OpenGL33" : "OpenGLES30";
                         });

// With a fixed step a window run's level is the same from run to run, so its pictures can be
// compared: twice on OpenGL 3.3 to the pixel, and OpenGL ES 3.0 against it within rounding.
TEST(WindowScreenshotFixedStep, ALevelDrawsTheSamePictureEveryRunAndOnBothContexts) {
    if (!xvfb::installed()) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-fixed-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "walk.txt";
    std::ofstream(script)
        << ScriptLines{{5, "click btn_Play"}, {20, "joystick LeftJoyStick 0.3 1"}}.text();
    // Each shot gets its own data directory, so no run starts from progress that an earlier one
    // saved. At 0.02 s a frame, 80 frames are 1.6 s of game time. The exit code is checked with
    // EXPECT because ASSERT cannot be used in a lambda that returns a value.
    auto shoot = [&](const std::string& name, const std::string& context) {
        const fs::path png = dir / (name + ".png");
        const RunResult r = runCommand(
            xvfb::command("640x360x24") + std::string(KOLVARAN_EXE) + " --data-dir " +
            (dir / ("data-" + name)).string() +
            " --pref Graphics=3 --scene levels --width 640 --height 360 --dt 0.02 --frames 80 "
            "--script " +
            script.string() + " " + context + " --screenshot " + png.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return eng::readPicture(png);
    };
    const auto first = shoot("first", "");
    const auto again = shoot("again", "");
    const auto gles = shoot("gles", "--gles");
    ASSERT_TRUE(first && again && gles);
    EXPECT_EQ(first->pixels, again->pixels) << "the same fixed-step run drew another picture";
    // The loop below indexes both pictures with one offset, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(first->pixels.size(), gles->pixels.size());
    long differing = 0;
    for (std::size_t i = 0; i + 3 < first->pixels.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            // The bytes are promoted to int before the subtraction, so a negative difference does
            // not wrap round before std::abs.
            worst = std::max(worst, std::abs(first->pixels[i + c] - gles->pixels[i + c]));
        }
        // A pixel is judged by its worst channel: differences of 10, 24 and 3 still pass, while a
        // single 25 counts it as differing.
        differing += worst > 24 ? 1 : 0;
    }
    // One hundredth of 640 by 360 is 2304, so at most 2303 pixels may differ.
    EXPECT_LT(differing, first->width * first->height / 100)
        << "OpenGL ES 3.0 drew another picture than OpenGL 3.3";
    fs::remove_all(dir);
}

// A headless run never opens the window, but it checks its options all the same.
TEST(WindowOptions, BadWindowOptionsAreRefusedInEveryModeBeforeAWindowOpens) {
    // Five bad argument sets in two modes make ten runs. None is wrapped in xvfb-run, since the
    // refusal has to come before a display is needed.
    for (const std::string mode : {"", "--headless "}) {
        for (const std::string args :
             {"--frames 3 --width 12", "--screenshot out.png", "--frames 0 --screenshot out.png",
              "--frames 3 --height tall", "--frames 3 --width abc"}) {
            const RunResult r =
                runCommand(std::string(KOLVARAN_EXE) + " --data-dir " +
                           (fs::temp_directory_path() / "kolvaran-window-options").string() + " " +
                           mode + args);
            // Bad options end with 2, unlike the refused screenshot further down, which ends with
            // 1. The message must also go on to name an option.
            EXPECT_EQ(r.exitCode, 2) << mode << args << ": " << r.output;
            EXPECT_NE(r.output.find("kolvaran: --"), std::string::npos) << r.output;
        }
    }
}

// The dump and the quit share frame 3, with the dump written first. If the quit cut the frame
// short, last.json would be missing. No --frames is given, so the quit is what ends the run.
TEST(WindowScript, ActionsBeforeAQuitInTheSameFramePlay) {
    if (!xvfb::installed()) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-window-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "quit.txt";
    std::ofstream(script) << "at 3 dump " << (dir / "last.json").string() << "\nat 3 quit\n";
    const RunResult r = runCommand(xvfb::command("640x480x24") + std::string(KOLVARAN_EXE) +
                                   " --data-dir " + (dir / "data").string() +
                                   " --width 320 --height 240 --script " + script.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "last.json")) << "the dump of the quit frame: " << r.output;
    fs::remove_all(dir);
}

TEST(WindowScreenshotFile, AScreenshotIsNeverWrittenOverTheProgressStore) {
    if (!xvfb::installed()) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    }
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-window-store-" + std::to_string(::getpid()));
    // create_symlink fails when the link already exists, so a directory left by an earlier run
    // with the same id has to go first.
    fs::remove_all(dir);
    const std::string kolvaran =
        std::string(KOLVARAN_EXE) + " --data-dir " + (dir / "data").string();
    ASSERT_EQ(
        runCommand(kolvaran + " --headless --frames 1 --pref InitialState=1 --pref CashPref=350")
            .exitCode,
        0);
    // The screenshot path is a link with another name and place than the store. Comparing path
    // texts would miss it, so the refusal must find out which file the path leads to.
    fs::create_symlink(dir / "data" / "progress.db", dir / "shot.png");
    const RunResult r = runCommand(xvfb::command("640x480x24") + kolvaran +
                                   " --width 320 --height 240 --frames 2 --screenshot " +
                                   (dir / "shot.png").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The message gives the path as it was passed, not the file behind the link.
    EXPECT_NE(r.output.find("screenshot " + (dir / "shot.png").string() +
                            " not written: it is the progress store"),
              std::string::npos)
        << r.output;
    // Without --pref the 350 has to come from the store, which shows that the refused write left
    // it readable.
    const RunResult after = runCommand(kolvaran + " --headless --frames 1 --dump-state " +
                                       (dir / "after.json").string());
    ASSERT_EQ(after.exitCode, 0) << after.output;
    std::ifstream in(dir / "after.json");
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["CashPref"], 350);
    fs::remove_all(dir);
}

} // namespace
