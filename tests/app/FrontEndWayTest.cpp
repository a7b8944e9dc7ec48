// The way from the menu to a level as a player takes it, through the real executable.
#include "tests/app/HeadlessRunFixture.h"

#include <algorithm>
#include <vector>

namespace {

// Each test plays an input script, or lets a scene run by itself, and judges the run by the JSON
// state dump written at its end. The dump's log gives the route: scenesOpened keeps the scenes in
// the order they were opened, repeats included, so a wrong detour fails even when the last scene
// is right. The dump's shared state and stored preferences then show what the choices on the way
// left behind. Frame numbers in the scripts space the clicks out, so a click comes only after the
// scene that holds its button was opened.
std::vector<std::string> scenesOpened(const nlohmann::json& dump) {
    std::vector<std::string> scenes;
    for (const auto& line : dump["log"]) {
        const std::string text = line.get<std::string>();
        // rfind with position 0 can match only at the very start, so a line that mentions "scene:
        // " further on is not counted.
        if (text.rfind("scene: ", 0) == 0) {
            scenes.push_back(text.substr(7));
        }
    }
    return scenes;
}

TEST_F(HeadlessRun, MenuToLevelBuyingARobotAndChoosingAGun) {
    const fs::path script = write("way.txt", ScriptLines{{2, "click btn_play"},
                                                         {5, "click SelectionBtn_right"},
                                                         {7, "click BuyButton"},
                                                         {9, "click ChangeScene_2"},
                                                         {12, "tap Gun2"},
                                                         {60, "click ChangeScene_Mission1"},
                                                         {63, "click OnBtnLevel_Level2"},
                                                         {70, "click Skip"},
                                                         {80, "quit"}});
    // A later visit of the menu in the run: no first-load overlay over its buttons.
    const RunResult r =
        run("--set isFirstLoading=true --pref CashPref=200 --pref LevelOpen=2 --script " +
            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    // A refused action fails the test here, even if the route still ends in the right scene.
    for (const auto& line : end["log"]) {
        EXPECT_EQ(line.get<std::string>().find("refused"), std::string::npos) << line;
    }
    // "levelSelection" is the mission screen and "LevelSelection" the level screen: two scenes
    // whose names differ only in the first letter's case.
    EXPECT_EQ(scenesOpened(end),
              (std::vector<std::string>{"main", "PlayerSelection", "GunSelection", "levelSelection",
                                        "LevelSelection", "brief2", "levels"}));
    EXPECT_EQ(end["scene"]["name"], "levels");
    EXPECT_EQ(end["state"]["LevelSelect"], 2);
    EXPECT_EQ(end["state"]["MissionSelect"], 1);
    EXPECT_EQ(end["state"]["SelectCount"], 1);
    EXPECT_EQ(end["prefs"]["Player2Buy"], 1);
    // The run starts with 200 in cash and the robot takes all of it, so a second charge anywhere
    // on the way would show here.
    EXPECT_EQ(end["prefs"]["CashPref"], 0);
    EXPECT_EQ(end["prefs"]["TankSelected"], 1);
    EXPECT_EQ(end["state"]["GameStarted"], false); // mission 1's story comes before level 1 only
}

TEST_F(HeadlessRun, StoryAndBriefingComeWhereTheirLevelIsChosen) {
    struct Case {
        int mission, level;
        std::vector<std::string> way; // after the level screen
    };
    // A story comes only with a mission's first level, and a briefing carries the level's running
    // number: mission 2 level 4 is (2 - 1) * 5 + 4 = 9, hence "brief9". Mission 3 level 1 has a
    // story but no briefing, and mission 1 level 3 has neither.
    const Case cases[] = {
        {2, 1, {"story2", "brief6", "levels"}},
        {1, 1, {"story1", "brief1", "levels"}},
        {3, 1, {"story3", "levels"}},
        {2, 4, {"brief9", "levels"}},
        {1, 3, {"levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " level " + std::to_string(c.level));
        // Skip whatever is shown, a few frames apart, until the level runs.
        ScriptLines lines{{2, "click OnBtnLevel_Level" + std::to_string(c.level)}};
        // Seven rounds, at frames 6 to 30, click both skip buttons whichever scene is showing, as
        // the number of screens differs by case. The last click falls on frame 32, before the quit
        // at 40.
        for (int frame = 6; frame <= 30; frame += 4) {
            lines.add(frame, "click SkipBtn").add(frame + 2, "click Skip");
        }
        lines.add(40, "quit");
        const fs::path script = write("route.txt", lines);
        const RunResult r = run("--scene LevelSelection --pref LevelOpen=20 --set MissionSelect=" +
                                std::to_string(c.mission) + " --script " + script.string() +
                                " --dump-state " + (dir / "end.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto end = read(dir / "end.json");
        std::vector<std::string> way = scenesOpened(end);
        // Erasing begin() of an empty vector is undefined, so an empty route has to end the test
        // first.
        ASSERT_FALSE(way.empty());
        way.erase(way.begin()); // the level screen
        EXPECT_EQ(way, c.way);
        // Levels are stored by running number, five to a mission: mission 3 level 1 gives 11.
        EXPECT_EQ(end["state"]["LevelSelect"], (c.mission - 1) * 5 + c.level);
    }
}

// No script is given, so nothing skips the story; 2400 frames of 1/60 s leave it 40 seconds to
// finish.
TEST_F(HeadlessRun, StoryPlaysItsLinesToTheEndAndLeadsOn) {
    // Mission 3's story has no briefing after it: it ends by itself and opens the level.
    const RunResult r =
        run("--scene story3 --frames 2400 --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    EXPECT_EQ(scenesOpened(end), (std::vector<std::string>{"story3", "levels"}));
    EXPECT_EQ(end["state"]["GameStarted"], true);
    const auto& log = end["log"];
    // The comparison is with the whole log entry, so a longer line containing the word does not
    // count.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Complete"), 1);
    // Six lines, each voiced once from its own clip.
    int voiced = 0;
    for (const auto& [clip, plays] : end["sound"]["plays"].items()) {
        if (clip.rfind("story3_", 0) == 0) {
            EXPECT_EQ(plays, 1) << clip;
            ++voiced;
        }
    }
    // The loop sees only clips that are in the map; a line that was never voiced may be absent
    // from it, and this total catches that.
    EXPECT_EQ(voiced, 6);
}

} // namespace

namespace {

TEST_F(HeadlessRun, KeysMoveTheFocusAndEnterPresses) {
    // On the mission screen with two missions open: right to mission 2, Enter.
    const fs::path script = write("keys.txt", ScriptLines{{2, "key down Right"},
                                                          {3, "key up Right"},
                                                          {4, "key down Return"},
                                                          {5, "key up Return"},
                                                          {8, "quit"}});
    const RunResult r = run("--scene levelSelection --pref MissionOpen=2 --script " +
                            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    EXPECT_EQ(end["scene"]["name"], "LevelSelection");
    // Mission 2 shows that Right moved the focus before Enter pressed.
    EXPECT_EQ(end["state"]["MissionSelect"], 2);
    // Return is held from frame 4 to 5, yet the button must sound once for the whole run.
    EXPECT_EQ(end["sound"]["plays"]["button"], 1);
}

} // namespace
