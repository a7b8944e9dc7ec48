// Runs the real executable headless, as reviewers and CI do.
#include "app/InputScript.h"
#include "tests/app/HeadlessRunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Most tests start the executable with options and a script, then check its exit code, console
// text, state dumps or log file: 0 stands for a run that went through, 2 for input it refused. The
// InputScript tests instead call parseScript and loadScript directly, without a process. The data
// folder outlives a run within a test, so tests that compare runs delete it before each one;
// otherwise preferences or log lines of the earlier run could colour the next.
TEST_F(HeadlessRun, AnObjectMissingFromTheDumpFailsTheTestWithItsName) {
    // The nested braces build {"objects": [{"name": "PlayerRobot"}]}: a list of name and value
    // pairs becomes an object, and the extra pair of braces around it an array.
    const nlohmann::json dump = {{"objects", {{{"name", "PlayerRobot"}}}}};
    EXPECT_EQ(objectNamed(dump, "PlayerRobot")["name"], "PlayerRobot");
    // The matcher calls what it is given and catches the exception itself, so the lookup is
    // wrapped in a lambda. The quotes in the expected text make sure that the full name is
    // reported.
    EXPECT_THAT(
        [&] { objectNamed(dump, "PlayerBike"); },
        ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("\"PlayerBike\"")));
}

// The quit at frame 8 has to win over --frames 100, and the dump at frame 5 has to be written
// while the run goes on.
TEST_F(HeadlessRun, ScriptDumpsAndTheFinalStateAreWritten) {
    const fs::path script = write("run.txt", "# a comment\n"
                                             "at 3 key down Escape\n"
                                             "at 5 dump " +
                                                 (dir / "mid.json").string() +
                                                 "\n"
                                                 "at 8 quit\n");
    // InitialState 1: the menu grants no starting cash over the stored 350.
    const RunResult r =
        run("--frames 100 --pref InitialState=1 --pref CashPref=350 --set LevelSelect=7 --script " +
            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto mid = read(dir / "mid.json");
    EXPECT_EQ(mid["frame"], 5);
    const auto end = read(dir / "end.json");
    EXPECT_EQ(end["frame"], 8) << "quit at frame 8 ends the run before that frame";
    // Without --dt a frame lasts 1/60 s. Frames 0 to 7 ran, eight in all, which makes about 0.133
    // s.
    EXPECT_NEAR(end["time"].get<double>(), 8.0 / 60.0, 1e-6);
    // No --scene was given, so the run opens the scene of index 0.
    EXPECT_EQ(end["scene"]["index"], 0);
    EXPECT_EQ(end["prefs"]["CashPref"], 350);
    EXPECT_EQ(end["state"]["LevelSelect"], 7);
    ASSERT_TRUE(end["objects"].is_array());
    ASSERT_FALSE(end["objects"].empty());
    for (const auto& o : end["objects"]) {
        for (const char* key : {"name", "tag", "active", "position", "euler"}) {
            EXPECT_TRUE(o.contains(key)) << key;
        }
    }
    EXPECT_TRUE(end["log"].is_array());
    EXPECT_EQ(end["sound"]["device"], false) << "headless runs use the null sound device";
    EXPECT_TRUE(end["sound"]["plays"].is_object());
}

TEST_F(HeadlessRun, RefusesBadInputWithExitCodeTwo) {
    const fs::path bad = write("bad.txt", ScriptLines{{1, "key down Escape"}, {2, "jump high"}});
    // Blank lines are valid in a script, so one byte too many is the only reason to refuse this
    // file.
    const fs::path huge = write("huge.txt", std::string(kMaxScriptBytes + 1, '\n'));
    struct Case {
        std::string args;
        std::string reason;
    };
    // Each reason is a fragment of the expected message, enough to tell that the run was refused
    // for this fault and not for another one, since every refusal shares exit code 2.
    const Case cases[] = {
        {"--script " + bad.string(), "script line 2: unknown action 'jump'"},
        {"--script " + dir.string(),
         "cannot read the script " + dir.string() + " (it is a folder)"},
        {"--script " + (dir / "none.txt").string(), "(No such file or directory)"},
        {"--script " + huge.string(), "is larger than 8 MiB (8388608 bytes)"},
        {"--frames -3", "--frames needs"},
        // The engine clamps a frame to 0.1 s: a longer step would silently run slower.
        {"--dt 0.2", "--dt needs a frame step in seconds, above 0 and at most 0.1"},
        {"--dt 1", "at most 0.1 (the engine's longest frame)"},
        {"--dt 0", "--dt needs"},
        {"--autoplay-casual", "--autoplay-casual needs a seed"},
        {"--autoplay-casual -1", "--autoplay-casual needs a seed, a whole number 0 or more"},
        {"--pref CashPref=lots", "--pref needs KEY=INTEGER"},
        {"--set NoSuchField=1", "no shared game state field named 'NoSuchField'"},
        {"--set LevelSelect=seven", "is not a value for LevelSelect"},
        {"--scene nowhere", "no scene 'nowhere'"},
        {"--platform ios", "--platform needs android or desktop"},
        {"--report-memory", "--report-memory needs --autoplay or --autoplay-campaign"},
        {"--bogus", "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        // The leading --frames 1 keeps the run short should a bad option be accepted. In the
        // "--frames -3" case the option is thus given twice, and the later value must still be
        // checked.
        const RunResult r = run("--frames 1 " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    }
}

// "nan" and "inf" read as numbers; a NaN axis would pass the range check and reach the robot.
TEST_F(HeadlessRun, ScriptNumbersThatAreNotFiniteAreRefusedWithExitCodeTwo) {
    // The spellings cover signs, letter case, the long form and NaN with a payload. 1e999 is
    // different: it is too large for a double and is refused as no number at all, so the message
    // is the one about the action's form.
    const std::pair<const char*, const char*> cases[] = {
        {"joystick LeftJoyStick nan 0", "'nan' is not a finite number"},
        {"joystick LeftJoyStick 0 -nan", "'-nan' is not a finite number"},
        {"joystick LeftJoyStick NaN(7) 0", "'NaN(7)' is not a finite number"},
        {"joystick LeftJoyStick inf 0", "'inf' is not a finite number"},
        {"joystick LeftJoyStick 0 -Infinity", "'-Infinity' is not a finite number"},
        {"pointer nan 360 down", "'nan' is not a finite number"},
        {"pointer 640 inf up", "'inf' is not a finite number"},
        {"pointer 1e999 360 move", "expected 'pointer X Y down|up|move'"},
    };
    for (const auto& [action, reason] : cases) {
        const fs::path script = write("axes.txt", std::string("at 3 ") + action + "\n");
        const RunResult r = run("--frames 5 --script " + script.string());
        EXPECT_EQ(r.exitCode, 2) << action << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("script line 1: ") + reason), std::string::npos)
            << action << "\n"
            << r.output;
    }
}

// By running number, level 5 of this mission would be (2147483647 - 1) * 5 + 5 = 10737418235, far
// beyond 32 bits. The lock check must still find it above the 20 open levels instead of
// overflowing.
TEST_F(HeadlessRun, NumbersAtTheThirtyTwoBitLimitsAreTakenAndSumsWithThemStopThere) {
    const fs::path script =
        write("level.txt", ScriptLines{{1, "click OnBtnLevel_Level5"}, {3, "quit"}});
    const RunResult r = run("--scene LevelSelection --set MissionSelect=2147483647 --pref "
                            "LevelOpen=20 --pref CashPref=-2147483648 --script " +
                            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    // No level of mission 2147483647 lies within the 20 open ones: every button stays locked.
    EXPECT_EQ(end["scene"]["name"], "LevelSelection");
    // The click on the locked button chose nothing, so the field still holds 0.
    EXPECT_EQ(end["state"]["LevelSelect"], 0);
    EXPECT_FALSE(objectNamed(end, "OnBtnLevel_Level5")["interactable"].get<bool>());
    // 2147483648 does not fit a 32-bit int, so the literal is a long long before the minus is
    // applied.
    EXPECT_EQ(end["prefs"]["CashPref"], -2147483648LL);
}

// "levels" and "5" must lead to the same scene; the dump gives its name in both cases.
TEST_F(HeadlessRun, OpensAnySceneByNameOrIndex) {
    for (const std::string scene : {"levels", "5"}) {
        const RunResult r =
            run("--frames 2 --scene " + scene + " --dump-state " + (dir / "s.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(read(dir / "s.json")["scene"]["name"], "levels");
    }
}

// The whole game, twice from the same fresh data folder with the same script: every byte of
// both dumps agrees (physics, navigation agents, timers, the log).
TEST_F(HeadlessRun, TheSameScriptPlayedTwiceOnTheLevelGivesTheSameDumps) {
    // Walking, turning, pausing with Escape, resuming and walking by key each touch different
    // parts of the game. The dump at frame 1500 comes after all of it, and the run goes on to
    // frame 2000, so a difference that grows slowly has time to show.
    const fs::path script =
        write("play.txt", ScriptLines{{2, "click btn_Play"},
                                      {5, "joystick LeftJoyStick 0 1"},
                                      {300, "joystick LeftJoyStick -0.7 0.7"},
                                      {600, "joystick LeftJoyStick 1 0"},
                                      {900, "joystick-end LeftJoyStick"},
                                      {930, "key down Escape"},
                                      {931, "key up Escape"},
                                      {960, "click Resume"},
                                      {1000, "key down Up"},
                                      {1400, "key up Up"},
                                      {1500, "dump " + (dir / "mid.json").string()}});
    std::string dumps[2];
    for (std::string& text : dumps) {
        // Preferences stored by the first run would give the second another start, and the dumps
        // could differ for that reason alone.
        fs::remove_all(dir / "data");
        const RunResult r = run("--scene levels --set LevelSelect=5 --frames 2000 --script " +
                                script.string() + " --dump-state " + (dir / "end.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // An action refused in both runs would still leave equal dumps while testing less, so it
        // ends the test.
        ASSERT_EQ(r.output.find("refused"), std::string::npos) << r.output;
        for (const char* name : {"mid.json", "end.json"}) {
            std::ifstream in(dir / name);
            // The empty braces stand for a default-built iterator, which marks the end of the
            // stream. Both files are appended to one string, mid.json first.
            text += std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    // A plain comparison inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both
    // dumps.
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the two runs' dumps differ";
    const nlohmann::json end = read(dir / "end.json");
    const auto* robot = object(end, "PlayerRobot");
    ASSERT_TRUE(robot);
    // Two runs in which nothing moved would agree as well. The robot's x must lie more than 10
    // from zero, so the equality above covers real movement.
    EXPECT_GT(std::abs((*robot)["position"][0].get<double>()), 10.0) << "the robot walked";
}

TEST(InputScript, ParsesEveryActionAndNamesTheBadLine) {
    const ParsedScript ok = parseScript("at 2 click btn_Play   # press play\n"
                                        "at 1 pointer 640 360 down\n"
                                        "at 1 joystick LeftJoystick 0.5 -1\n"
                                        "at 4 joystick-end LeftJoystick\n"
                                        "at 4 tap buyGun4\n"
                                        "\n"
                                        "at 9 quit\n");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    // Seven lines give six actions: the blank one yields none, and the comment after the first
    // action is dropped.
    ASSERT_EQ(ok.actions.size(), 6u);
    EXPECT_EQ(ok.actions[0].frame, 1) << "sorted by frame";
    EXPECT_EQ(ok.actions[0].kind, ScriptAction::Kind::Pointer);
    // Pointer and joystick share frame 1 and keep their written order, while the click written
    // first, for frame 2, moves behind them.
    EXPECT_EQ(ok.actions[1].kind, ScriptAction::Kind::Joystick);
    // The axis range includes its ends: -1 is taken here, while 2 is refused below.
    EXPECT_FLOAT_EQ(ok.actions[1].y, -1.0f);
    EXPECT_EQ(ok.actions[2].name, "btn_Play");

    const std::pair<const char*, const char*> bad[] = {
        {"at x quit", "script line 1: expected 'at FRAME ACTION'"},
        {"\nat 1 key sideways S", "script line 2: expected 'key down|up NAME'"},
        {"at 1 key down Banana", "script line 1: unknown key 'Banana'"},
        {"at 1 joystick L 2 0", "script line 1: joystick axes lie between -1 and 1"},
        {"at 1 pointer 1 2", "script line 1: expected 'pointer X Y down|up|move'"},
        {"at 1 quit now", "script line 1: 'quit' takes no arguments"},
    };
    for (const auto& [text, error] : bad) {
        const ParsedScript p = parseScript(text);
        EXPECT_EQ(p.error, error) << text;
        EXPECT_TRUE(p.actions.empty());
    }
}

TEST(InputScript, LoadsUpToItsSizeBoundAndSkipsAByteOrderMark) {
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The literal is split after the three bytes of the mark because a hex escape takes in every
    // hex digit that follows: the "a" of "at" would otherwise become part of \xBF.
    const std::string quit = "\xEF\xBB\xBF"
                             "at 4 quit\n";
    // Mark and quit line take 13 bytes, and newlines fill the file to exactly the bound. Binary
    // mode keeps each newline one byte, and the temporary stream closes the file at the end of the
    // statement, before loadScript reads it.
    std::ofstream(dir / "full.txt", std::ios::binary)
        << quit << std::string(kMaxScriptBytes - quit.size(), '\n');
    // One newline more than the bound allows, so the pair of files pins the limit to the byte.
    std::ofstream(dir / "over.txt", std::ios::binary)
        << quit << std::string(kMaxScriptBytes - quit.size() + 1, '\n');

    const ParsedScript full = loadScript(dir / "full.txt");
    ASSERT_TRUE(full.error.empty()) << full.error;
    ASSERT_EQ(full.actions.size(), 1u);
    EXPECT_EQ(full.actions[0].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(full.actions[0].frame, 4);
    // The file holds millions of blank lines for one action, so room reserved by file size or line
    // count would be large.
    EXPECT_EQ(full.actions.capacity(), 1u) << "no spare room kept";
    const ParsedScript over = loadScript(dir / "over.txt");
    EXPECT_EQ(over.error, "the script " + (dir / "over.txt").string() +
                              " is larger than 8 MiB (8388608 bytes)");
    EXPECT_TRUE(over.actions.empty());
    fs::remove_all(dir);
}

// The console of a run: warnings and errors, every line with --verbose; the log file has every
// line either way.
TEST_F(HeadlessRun, TheConsoleShowsWarningsUnlessVerboseAndTheFileHasEveryLine) {
    // The null device's line is written at info level in a headless run, and a missing settings
    // file brings a warning without failing the run. Each run therefore has one line of either
    // level to look for.
    const std::string info = "[info] sound: headless, using the null sound device";
    const std::string warning = "[warning] settings: cannot read";
    const std::string missing = (dir / "missing.json").string();
    struct Case {
        std::string args;
        bool infoShown;
    };
    const Case cases[] = {{"", false}, {"--verbose", true}};
    for (const Case& c : cases) {
        // A log left by the previous case could otherwise satisfy the file checks below.
        fs::remove_all(dir / "data");
        const RunResult r = run("--frames 2 --settings " + missing + " " + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // Comparing the two truth values checks both ways: the info line must be absent without
        // --verbose and present with it.
        EXPECT_EQ(r.output.find(info) != std::string::npos, c.infoShown) << c.args << r.output;
        EXPECT_NE(r.output.find(warning), std::string::npos) << c.args << r.output;
        std::ifstream in(dir / "data" / "kolvaran.log");
        std::ostringstream file;
        file << in.rdbuf();
        EXPECT_NE(file.str().find(info), std::string::npos) << c.args;
        EXPECT_NE(file.str().find(warning), std::string::npos) << c.args;
    }
}

} // namespace
