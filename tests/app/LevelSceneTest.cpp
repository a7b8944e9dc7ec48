// The real level scene and the chain of screens that leads to it, run headless.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using LevelScene = HeadlessRun;

// LevelSelect=7 must resolve to the second set of level objects: spawn point 2 and enemyRobots2,
// not the sets numbered 1 that LevelSelect=1 uses further down.
TEST_F(LevelScene, LevelSevenStartsAtTheSecondSpawnPointWithTwoEnemies) {
    const fs::path dump = dir / "d.json";
    const RunResult r =
        run("--scene levels --set LevelSelect=7 --frames 60 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    // The whole position arrays are compared without a tolerance. That works because nothing in
    // the run presses Play or a key, so after 60 frames the robot must still stand exactly where
    // it was placed.
    EXPECT_EQ(objectNamed(d, "PlayerRobot")["position"],
              objectNamed(d, "PlayerSpawnPoints2")["position"]);
    // The dump lists inactive objects too, so the tag alone is not enough and active has to be
    // checked with it. The comparison and the && bind before the ?:, so each object adds 1 or 0.
    int shownEnemies = 0;
    for (const auto& o : d["objects"]) {
        shownEnemies += o["tag"] == "EnemyRobot" && o["active"] == true ? 1 : 0;
    }
    EXPECT_EQ(shownEnemies, 2);
    EXPECT_TRUE(objectNamed(d, "enemyRobots2")["active"].get<bool>());
    EXPECT_EQ(objectNamed(d, "levelNoText")["text"], "关卡7");
    // With no input the mission statement is still up after 60 frames: the level waits for Play
    // and does not start by itself.
    EXPECT_TRUE(objectNamed(d, "missionStatementDialogue")["active"].get<bool>());
}

TEST_F(LevelScene, ThePlayerRobotWearsTheLookChosenOnTheRobotScreen) {
    const fs::path dump = dir / "d.json";
    // Two frames are enough here, as the look is checked only by which parts exist and not by
    // anything that moves.
    const RunResult r =
        run("--scene levels --set SelectCount=2 --frames 2 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    // Only the light robot carries an antenna; the enemies keep their own look.
    EXPECT_NE(object(d, "Antenna"), nullptr);
    // The shoulder plate belongs to the look of SelectCount=1. It must be absent from the dump,
    // not merely inactive, so the lookup has to give null.
    EXPECT_EQ(object(d, "LeftShoulderPlate"), nullptr);
}

TEST_F(LevelScene, PlayStartsTheClockTheRobotWalksAndTheClockRunsOut) {
    const fs::path walked = dir / "walked.json", paused = dir / "paused.json",
                   end = dir / "end.json";
    // The walk lasts from frame 3 to frame 20, which is 17 frames of 0.1 s or about 1.7 s. Resume
    // at frame 25 is needed for the last check, since the clock has to run on to its end.
    const fs::path script = write("play.txt", ScriptLines{{2, "click btn_Play"},
                                                          {3, "key down Up"},
                                                          {20, "key up Up"},
                                                          {21, "dump " + walked.string()},
                                                          {22, "click Pause"},
                                                          {24, "dump " + paused.string()},
                                                          {25, "click Resume"}});
    // A coarse frame step runs the 150 s clock out in 1600 frames.
    const RunResult r = run("--scene levels --set LevelSelect=1 --dt 0.1 --frames 1600 --script " +
                            script.string() + " --dump-state " + end.string());
    // The count of frames leaves room to spare: 1600 frames of 0.1 s are 160 s, and the start at
    // frame 2 and the three paused frames take only about half a second of the 10 s above the
    // clock's 150.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json w = read(walked), p = read(paused), e = read(end);
    const auto& start = objectNamed(w, "PlayerSpawnPoints1")["position"];
    const auto& at = objectNamed(w, "PlayerRobot")["position"];
    // The distance is the sum of the x and z offsets (indexes 0 and 2). The height at index 1 is
    // left out, so settling on the ground cannot pass for walking.
    EXPECT_GT(std::abs(at[2].get<double>() - start[2].get<double>()) +
                  std::abs(at[0].get<double>() - start[0].get<double>()),
              3.0);
    EXPECT_TRUE(objectNamed(w, "GamePlayObjects1")["active"].get<bool>());
    // Play comes at frame 2 and the dump at frame 21, so some 1.9 s have gone and about 148.1 of
    // the 150 are left, shown as 148.
    EXPECT_EQ(objectNamed(w, "timeText")["text"], "148/150");
    EXPECT_TRUE(objectNamed(p, "pauseDialogue")["active"].get<bool>());
    EXPECT_TRUE(objectNamed(e, "timeUpDialogue")["active"].get<bool>());
    // The Resume click must have closed the pause dialog, so at the end the time-up dialog stands
    // without it.
    EXPECT_FALSE(objectNamed(e, "pauseDialogue")["active"].get<bool>());
}

TEST_F(LevelScene, TheScreensLeadFromTheMenuToTheChosenLevel) {
    // Each click names a control of the screen that the step before it opened, so the frames need
    // gaps: a click in the very frame of a scene change would look for its button on the old
    // screen.
    const fs::path script = write("chain.txt", ScriptLines{{1, "click btn_play"},
                                                           {3, "click ChangeScene_2"},
                                                           {5, "tap Gun1"},
                                                           {50, "click ChangeScene_Mission2"},
                                                           {53, "click OnBtnLevel_Level3"}});
    const fs::path dump = dir / "d.json";
    // A later visit of the menu in the run: no first-load overlay over its buttons.
    const RunResult r = run(
        "--frames 58 --set isFirstLoading=true --pref MissionOpen=2 --pref LevelOpen=8 --script " +
        script.string() + " --dump-state " + dump.string());
    // The prefs name the same mission and level that the script then clicks, mission 2 and level
    // 8, so a change to the clicks may need a change to the prefs.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    EXPECT_EQ(d["scene"]["name"], "levels");
    EXPECT_EQ(d["state"]["MissionSelect"], 2);
    // The third level button of mission 2 gives 8 and not 3: LevelSelect counts on across the
    // missions instead of starting again in each.
    EXPECT_EQ(d["state"]["LevelSelect"], 8);
    EXPECT_EQ(objectNamed(d, "levelNoText")["text"], "关卡8");
}

TEST_F(LevelScene, TheBackKeyLeavesTheScreensOnPhonesOnly) {
    struct Case {
        const char* scene;
        const char* platform;
        const char* endsIn;
    };
    // "levelSelection" and "LevelSelection" are two different scenes that differ only in the case
    // of the first letter, and they go back to different screens. The last row runs the second of
    // them on the desktop, where Escape must change nothing.
    const Case cases[] = {{"GunSelection", "android", "main"},
                          {"levelSelection", "android", "GunSelection"},
                          {"LevelSelection", "android", "PlayerSelection"},
                          {"LevelSelection", "desktop", "LevelSelection"}};
    const fs::path script =
        write("back.txt", ScriptLines{{1, "key down Escape"}, {2, "key up Escape"}});
    // The runs share one dump file, so each must be read before the next begins. The ASSERT on the
    // exit code leaves the test at the first failed run, so the dump of an earlier case is not
    // read in its place.
    for (const Case& c : cases) {
        const fs::path dump = dir / "d.json";
        const RunResult r =
            run(std::string("--scene ") + c.scene + " --platform " + c.platform +
                " --frames 5 --script " + script.string() + " --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(read(dump)["scene"]["name"], c.endsIn) << c.scene << " " << c.platform;
    }
}

// The level's dialogs by keys: Enter alone starts the level from the statement's Play; Escape
// pauses, and the pause dialog opens on Resume, which the arrows leave and come back to; a
// second Escape leaves the pause dialog up (it never closes it); Enter on Resume plays on.
TEST_F(LevelScene, TheStatementAndThePauseDialogGoByKeys) {
    ScriptLines lines;
    int frame = 10;
    // Each action gets a frame of its own. A press takes two, down and then up, so a dump after it
    // sees the state once the key is released: Return goes down at 10 and up at 11, and
    // playing.json is written at 12.
    auto at = [&](const std::string& action) { lines.add(frame++, action); };
    auto press = [&](const char* key) {
        at(std::string("key down ") + key);
        at(std::string("key up ") + key);
    };
    auto dump = [&](const char* name) { at("dump " + (dir / name).string()); };
    press("Return");
    dump("playing.json");
    press("Escape");
    dump("paused.json");
    press("Right");
    dump("right.json");
    press("Left");
    press("Escape");
    dump("still.json");
    press("Return");
    dump("resumed.json");
    const fs::path script = write("keys.txt", lines);
    // After the last action frame is already one past it. The final dump falls on 26, frame is
    // then 27 and the run gets 28 frames, so the script is played to its end.
    const RunResult r = run("--scene levels --frames " + std::to_string(frame + 1) + " --script " +
                            script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // shown and focusOf need the name to be in the dump, as they dereference what object finds. In
    // this file a dialog that is closed is still listed, with active false.
    auto shown = [](const nlohmann::json& d, const char* name) {
        return (*object(d, name))["active"].get<bool>();
    };
    auto focusOf = [](const nlohmann::json& d, const char* holder) {
        return (*object(d, holder))["focused"].get<std::string>();
    };
    const nlohmann::json playing = read(dir / "playing.json");
    EXPECT_FALSE(shown(playing, "missionStatementDialogue"));
    EXPECT_EQ(playing["state"]["pauseActive"], false);

    const nlohmann::json paused = read(dir / "paused.json");
    EXPECT_TRUE(shown(paused, "pauseDialogue"));
    EXPECT_EQ(focusOf(paused, "pauseDialogue"), "Resume");
    EXPECT_EQ(focusOf(read(dir / "right.json"), "pauseDialogue"), "HowToPlay");

    const nlohmann::json still = read(dir / "still.json");
    EXPECT_TRUE(shown(still, "pauseDialogue"));
    // Right moved the focus to HowToPlay without opening it, and neither the way back nor the
    // second Escape opened it either.
    EXPECT_FALSE(shown(still, "howToPlay"));
    EXPECT_EQ(focusOf(still, "pauseDialogue"), "Resume");

    const nlohmann::json resumed = read(dir / "resumed.json");
    EXPECT_FALSE(shown(resumed, "pauseDialogue"));
    EXPECT_EQ(resumed["state"]["pauseActive"], false);
}

} // namespace
