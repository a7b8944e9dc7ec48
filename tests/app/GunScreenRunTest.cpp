// The gun screen's models, run headless: free guns turn, a gun in its locked case holds still
// inside it until the cash covers its price.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using GunScreen = HeadlessRun;

TEST_F(GunScreen, TheGunsTurnButALockedOneStaysStillInItsCase) {
    const struct {
        int cash;
        bool gun4Turns, gun5Turns;
    } cases[] = {{0, false, false}, {100, true, false}, {300, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash));
        const fs::path dump = dir / "d.json";
        const RunResult r = run("--scene GunSelection --dt 0.05 --frames 20 --pref CashPref=" +
                                std::to_string(c.cash) + " --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        auto turned = [&d](const std::string& gun) {
            return std::abs(objectNamed(d, gun + "Turn")["euler"][1].get<double>() - 90.0) > 5.0;
        };
        EXPECT_TRUE(turned("Gun1"));
        EXPECT_EQ(turned("Gun4"), c.gun4Turns);
        EXPECT_EQ(turned("Gun5"), c.gun5Turns);
        EXPECT_TRUE(objectNamed(d, "Gun5Model").is_object());
    }
}

} // namespace
