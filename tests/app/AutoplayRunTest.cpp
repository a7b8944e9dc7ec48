// The autoplay bot, run headless on the real level scene: it plays through the player's own
// controls and wins, and then stays on the success dialog.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using Autoplay = HeadlessRun;

TEST_F(Autoplay, WinsALevelAndStaysOnTheSuccessDialog) {
    for (const int level : {1, 3}) {
        const fs::path dump = dir / ("end" + std::to_string(level) + ".json");
        const RunResult r = run("--autoplay --set LevelSelect=" + std::to_string(level) +
                                " --dt 0.02 --frames 6000 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string line = "level " + std::to_string(level) + ": won, ";
        EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "one line, once";
        ASSERT_NE(r.output.find(line), std::string::npos) << r.output.substr(0, 2000);
        const nlohmann::json d = read(dump);
        EXPECT_EQ(d["scene"]["name"], "levels") << "it stays on the outcome";
        EXPECT_TRUE((*object(d, "successDialogue"))["active"].get<bool>());
        EXPECT_EQ(d["state"]["targetCount"], level);
        EXPECT_GE(d["prefs"]["LevelOpen"].get<int>(), level + 1);
    }
}

} // namespace
