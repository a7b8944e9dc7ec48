// The autoplay bot, run headless on the real level scene: it plays through the player's own
// controls and wins, and then stays on the success dialog; in a campaign it goes on through
// the success dialog's next button.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using Autoplay = HeadlessRun;

TEST_F(Autoplay, WinsALevelAndStaysOnTheSuccessDialog) {
    // The first level of each mission, and one of the longer ones.
    for (const int level : {1, 3, 6, 11, 16}) {
        const fs::path dump = dir / ("end" + std::to_string(level) + ".json");
        // Without a level of its own the bot starts on level 1.
        const std::string start = level == 1 ? "" : " --set LevelSelect=" + std::to_string(level);
        const RunResult r =
            run("--autoplay" + start + " --dt 0.02 --frames 6000 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string line = "level " + std::to_string(level) + ": won, ";
        EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "one line, once";
        ASSERT_NE(r.output.find(line), std::string::npos) << r.output.substr(0, 2000);
        const nlohmann::json d = read(dump);
        EXPECT_EQ(d["scene"]["name"], "levels") << "it stays on the outcome";
        EXPECT_TRUE(objectNamed(d, "successDialogue")["active"].get<bool>());
        EXPECT_EQ(d["state"]["targetCount"], (level - 1) % 5 + 1) << "its place in the mission";
        EXPECT_GE(d["prefs"]["LevelOpen"].get<int>(), level + 1);
    }
}

// At the keyboard: Enter starts the level, the arrow keys walk and turn, S fires; no on-screen
// control is touched.
TEST_F(Autoplay, AtTheKeysAloneItWinsLevelOne) {
    const fs::path dump = dir / "end.json";
    const RunResult r =
        run("--autoplay-keys --dt 0.02 --frames 6000 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("level 1: won, "), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_TRUE((*object(read(dump), "successDialogue"))["active"].get<bool>());
}

TEST_F(Autoplay, ACampaignGoesOnThroughTheNextButtonAndEndsAfterLevelTwenty) {
    const fs::path dump = dir / "end.json";
    const RunResult r =
        run("--autoplay-campaign --set LevelSelect=19 --dt 0.02 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    const std::size_t first = r.output.find("level 19: won, ");
    const std::size_t second = r.output.find("level 20: won, ");
    ASSERT_NE(first, std::string::npos) << r.output.substr(0, 2000);
    ASSERT_NE(second, std::string::npos) << r.output.substr(0, 2000);
    EXPECT_LT(first, second);
    EXPECT_NE(r.output.find("campaign: won 2 of 2 levels, "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("level 21"), std::string::npos) << "no next after level 20";
    const nlohmann::json d = read(dump);
    EXPECT_EQ(d["state"]["LevelSelect"], 20);
    EXPECT_EQ(d["state"]["MissionSelect"], 1) << "the next button keeps the mission";
}

TEST_F(Autoplay, ACampaignOfSetFramesStaysOnTheLastDialogAndReportsMemoryAfterEachLevel) {
    const fs::path dump = dir / "end.json";
    const RunResult r = run("--autoplay-campaign --set LevelSelect=20 --dt 0.02 --frames 8000 "
                            "--report-memory --dump-state " +
                            dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    const nlohmann::json d = read(dump);
    EXPECT_EQ(d["frame"], 8000) << "the campaign's end does not end a run of set frames";
    EXPECT_TRUE(objectNamed(d, "successDialogue")["active"].get<bool>());
    const std::size_t level = r.output.find("level 20: won, ");
    const std::size_t memory = r.output.find("memory after level 20: ");
    ASSERT_NE(level, std::string::npos) << r.output.substr(0, 2000);
    ASSERT_NE(memory, std::string::npos) << r.output.substr(0, 2000);
    EXPECT_LT(level, memory);
    EXPECT_EQ(memory, r.output.rfind("memory after level")) << "once per level";
    const long kilobytes = std::stol(r.output.substr(memory + 23));
    EXPECT_GT(kilobytes, 1000) << r.output.substr(memory, 60);
    EXPECT_NE(r.output.find(" kB resident\n", memory), std::string::npos);
}

TEST_F(Autoplay, ACampaignCutShortFails) {
    const RunResult r = run("--autoplay-campaign --frames 30");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output.find("campaign:"), std::string::npos) << "no summary before its end";
}

// A casual try stands for one person's play: the same seed plays the same level the same way,
// and another seed plays it otherwise.
TEST_F(Autoplay, ACasualTryPlaysTheSameForTheSameSeed) {
    auto line = [&](int seed) {
        const RunResult r = run("--autoplay-casual " + std::to_string(seed) +
                                " --set LevelSelect=2 --dt 0.02 --frames 4500");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const std::size_t at = r.output.find("level 2: ");
        EXPECT_NE(at, std::string::npos) << r.output.substr(0, 2000);
        return at == std::string::npos ? std::string()
                                       : r.output.substr(at, r.output.find('\n', at) - at);
    };
    const std::string first = line(3);
    EXPECT_EQ(line(3), first);
    EXPECT_NE(line(4), first);
}

} // namespace
