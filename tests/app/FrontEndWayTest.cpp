// The way from the menu to a level as a player takes it, through the real executable.
#include "tests/app/HeadlessRunFixture.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> scenesOpened(const nlohmann::json& dump) {
    std::vector<std::string> scenes;
    for (const auto& line : dump["log"]) {
        const std::string text = line.get<std::string>();
        if (text.rfind("scene: ", 0) == 0) {
            scenes.push_back(text.substr(7));
        }
    }
    return scenes;
}

TEST_F(HeadlessRun, MenuToLevelBuyingARobotAndChoosingAGun) {
    const fs::path script = write("way.txt", "at 2 click btn_play\n"
                                             "at 5 click SelectionBtn_right\n"
                                             "at 7 click BuyButton\n"
                                             "at 9 click ChangeScene_2\n"
                                             "at 12 tap Gun2\n"
                                             "at 60 click ChangeScene_Mission1\n"
                                             "at 63 click OnBtnLevel_Level2\n"
                                             "at 70 click Skip\n"
                                             "at 80 quit\n");
    // A later visit of the menu in the run: no first-load overlay over its buttons.
    const RunResult r =
        run("--set isFirstLoading=true --pref CashPref=200 --pref LevelOpen=2 --script " +
            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    for (const auto& line : end["log"]) {
        EXPECT_EQ(line.get<std::string>().find("refused"), std::string::npos) << line;
    }
    EXPECT_EQ(scenesOpened(end),
              (std::vector<std::string>{"main", "PlayerSelection", "GunSelection", "levelSelection",
                                        "LevelSelection", "brief2", "levels"}));
    EXPECT_EQ(end["scene"]["name"], "levels");
    EXPECT_EQ(end["state"]["LevelSelect"], 2);
    EXPECT_EQ(end["state"]["MissionSelect"], 1);
    EXPECT_EQ(end["state"]["SelectCount"], 1);
    EXPECT_EQ(end["prefs"]["Player2Buy"], 1);
    EXPECT_EQ(end["prefs"]["CashPref"], 0);
    EXPECT_EQ(end["prefs"]["TankSelected"], 1);
    EXPECT_EQ(end["state"]["GameStarted"], false); // mission 1's story comes before level 1 only
}

TEST_F(HeadlessRun, StoryAndBriefingComeWhereTheirLevelIsChosen) {
    struct Case {
        int mission, level;
        std::vector<std::string> way; // after the level screen
    };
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
        std::string lines = "at 2 click OnBtnLevel_Level" + std::to_string(c.level) + "\n";
        for (int frame = 6; frame <= 30; frame += 4) {
            lines += "at " + std::to_string(frame) + " click SkipBtn\n";
            lines += "at " + std::to_string(frame + 2) + " click Skip\n";
        }
        lines += "at 40 quit\n";
        const fs::path script = write("route.txt", lines);
        const RunResult r = run("--scene LevelSelection --pref LevelOpen=20 --set MissionSelect=" +
                                std::to_string(c.mission) + " --script " + script.string() +
                                " --dump-state " + (dir / "end.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto end = read(dir / "end.json");
        std::vector<std::string> way = scenesOpened(end);
        ASSERT_FALSE(way.empty());
        way.erase(way.begin()); // the level screen
        EXPECT_EQ(way, c.way);
        EXPECT_EQ(end["state"]["LevelSelect"], (c.mission - 1) * 5 + c.level);
    }
}

TEST_F(HeadlessRun, StoryPlaysItsLinesToTheEndAndLeadsOn) {
    // Mission 3's story has no briefing after it: it ends by itself and opens the level.
    const RunResult r =
        run("--scene story3 --frames 2400 --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    EXPECT_EQ(scenesOpened(end), (std::vector<std::string>{"story3", "levels"}));
    EXPECT_EQ(end["state"]["GameStarted"], true);
    const auto& log = end["log"];
    EXPECT_EQ(std::count(log.begin(), log.end(), "Complete"), 1);
    // Six lines, each voiced once from its own clip.
    int voiced = 0;
    for (const auto& [clip, plays] : end["sound"]["plays"].items()) {
        if (clip.rfind("story3_", 0) == 0) {
            EXPECT_EQ(plays, 1) << clip;
            ++voiced;
        }
    }
    EXPECT_EQ(voiced, 6);
}

} // namespace

namespace {

TEST_F(HeadlessRun, KeysMoveTheFocusAndEnterPresses) {
    // On the mission screen with two missions open: right to mission 2, Enter.
    const fs::path script = write("keys.txt", "at 2 key down Right\n"
                                              "at 3 key up Right\n"
                                              "at 4 key down Return\n"
                                              "at 5 key up Return\n"
                                              "at 8 quit\n");
    const RunResult r = run("--scene levelSelection --pref MissionOpen=2 --script " +
                            script.string() + " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto end = read(dir / "end.json");
    EXPECT_EQ(end["scene"]["name"], "LevelSelection");
    EXPECT_EQ(end["state"]["MissionSelect"], 2);
    EXPECT_EQ(end["sound"]["plays"]["button"], 1);
}

} // namespace
