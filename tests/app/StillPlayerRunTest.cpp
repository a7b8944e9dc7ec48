// A player who presses play and then stands still must lose every level, by the clock or by
// the enemies' shots: the campaign's tuning is only right while that holds.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using StillPlayer = HeadlessRun;

TEST_F(StillPlayer, LosesTheFirstAndLastLevelOfEveryMission) {
    const fs::path script = write("still.txt", ScriptLines{{2, "click btn_Play"}});
    for (const int level : {1, 5, 6, 10, 11, 15, 16, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const fs::path dump = dir / ("end" + std::to_string(level) + ".json");
        // 200 s of game time: past the longest clock of any level.
        const RunResult r =
            run("--scene levels --set LevelSelect=" + std::to_string(level) + " --script " +
                script.string() + " --dt 0.1 --frames 2000 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        const auto shown = [&](const char* name) {
            const nlohmann::json* o = object(d, name);
            return o && (*o)["active"].get<bool>();
        };
        EXPECT_FALSE(shown("successDialogue"));
        EXPECT_TRUE(shown("timeUpDialogue") || shown("gameOverDialogue"));
    }
}

} // namespace
