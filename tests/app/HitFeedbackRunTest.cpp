// The hit feedback in the real level, played by the autoplay bot through the player's controls.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using HitFeedbackRun = HeadlessRun;

// Lets the autoplay bot win level 3, then compares two tallies in the final dump: the kills and
// landed shots listed under MainCamera, and the number of times each sound was played. At 0.02 s a
// frame, 6000 frames give the bot up to 120 s.
TEST_F(HitFeedbackRun, EveryKillIsToldOnceAndEveryLandedShotSoundsItsHit) {
    const fs::path dump = dir / "end.json";
    const RunResult r =
        run("--autoplay --set LevelSelect=3 --dt 0.02 --frames 6000 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("level 3: won, "), std::string::npos) << r.output.substr(0, 2000);
    const nlohmann::json d = read(dump);
    const nlohmann::json& feedback = *object(d, "MainCamera");
    const nlohmann::json& plays = d["sound"]["plays"];
    EXPECT_EQ(feedback["kills"], 3);
    EXPECT_EQ(plays["kill"], 3) << "one kill sound for each of the three";
    // At least one landed shot per kill; the exact number is left to the bot's play, so the hit
    // sounds are compared with this tally and not with a constant.
    EXPECT_GE(feedback["shotsLanded"].get<int>(), 3);
    EXPECT_EQ(plays["hit"], feedback["shotsLanded"]);
    for (const char* enemy : {"enemyRobots1", "enemyRobots2", "enemyRobots3"}) {
        const nlohmann::json* o = object(d, enemy);
        ASSERT_NE(o, nullptr) << enemy;
        EXPECT_FALSE((*o)["barShown"].get<bool>()) << enemy << ": a dead enemy shows no bar";
    }
}

} // namespace
