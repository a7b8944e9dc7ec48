// The enemy robots of the real level scene, run headless: an enemy that comes within 20 units
// of the player stops and faces them; walked up to, it shoots the enemies' shot at the player.
#include "tests/app/HeadlessRunFixture.h"

#include <cmath>

namespace {

using LevelEnemies = HeadlessRun;

double distance(const nlohmann::json& a, const nlohmann::json& b) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = a[k].get<double>() - b[k].get<double>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

// The heading in degrees (0 along +Z, 90 along +X) from a to b.
double headingTo(const nlohmann::json& a, const nlohmann::json& b) {
    const double dx = b[0].get<double>() - a[0].get<double>();
    const double dz = b[2].get<double>() - a[2].get<double>();
    const double heading = std::atan2(dx, dz) * 180.0 / 3.14159265358979;
    return heading < 0.0 ? heading + 360.0 : heading;
}

TEST_F(LevelEnemies, EnemyStopsFacesAndShootsThePlayerWhoWalksUp) {
    const fs::path watching1 = dir / "w1.json", watching2 = dir / "w2.json", end = dir / "end.json";
    // Level 1's enemy comes up the street to the right of the spawn point and stops 20 units
    // short of the player; the player then turns right and walks up to it on the stick.
    const fs::path script = write("walk.txt", ScriptLines{{2, "click btn_Play"},
                                                          {2700, "dump " + watching1.string()},
                                                          {2790, "dump " + watching2.string()},
                                                          {2800, "joystick LeftJoyStick 1 0"},
                                                          {2809, "joystick-end LeftJoyStick"},
                                                          {2900, "joystick LeftJoyStick 0 1"},
                                                          {3015, "joystick-end LeftJoyStick"}});
    const RunResult r = run("--scene levels --set LevelSelect=1 --dt 0.02 --frames 3600 --script " +
                            script.string() + " --dump-state " + end.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json w1 = read(watching1), w2 = read(watching2), last = read(end);

    const nlohmann::json& enemy1 = objectNamed(w1, "enemyRobots1");
    const nlohmann::json& enemy2 = objectNamed(w2, "enemyRobots1");
    const nlohmann::json& player = objectNamed(w2, "PlayerRobot");
    EXPECT_LE(distance(enemy2["position"], player["position"]), 20.0);
    EXPECT_GT(distance(enemy2["position"], player["position"]), 7.0);
    EXPECT_LT(distance(enemy1["position"], enemy2["position"]), 0.05) << "stopped, no pursuit";
    EXPECT_NEAR(enemy2["euler"][1].get<double>(), headingTo(enemy2["position"], player["position"]),
                2.0);
    EXPECT_EQ(enemy2["EnemyAI.target"], "PlayerRobot");
    EXPECT_NEAR(enemy2["EnemyAI.attackRate"].get<double>(), 1.2, 1e-6) << "the shoot clip";
    EXPECT_TRUE(enemy2["EnemyAI.isAlive"].get<bool>());
    EXPECT_EQ(enemy2["EnemyAI.nextAttack"], 0.0) << "no shot while watching";

    const nlohmann::json& hit = objectNamed(last, "PlayerRobot");
    const double health = hit["HealthManager.currentHealth"].get<double>();
    EXPECT_LE(health, 75.0) << "shot again and again once within 7 units";
    EXPECT_GT(health, 0.0);
    int fromEnemy = 0;
    for (const auto& line : last["log"]) {
        fromEnemy += line == "Hit Source: enemyRobots1" ? 1 : 0;
    }
    EXPECT_GT(fromEnemy, 0) << "the shots name the enemy that fired them";
    EXPECT_GT(objectNamed(last, "enemyRobots1")["EnemyAI.nextAttack"].get<double>(), 60.0);
}

// The enemies grow harder from mission to mission: the first level of each mission, and the
// last level of one, with the values of every enemy (shown or not). From mission 3 robots 1 to
// 4 start beside the spawn point and walk to it next.
TEST_F(LevelEnemies, EnemiesFireFurtherTakeMoreAndWalkFasterInLaterMissions) {
    struct Case {
        int level;
        double attackRange, maxHealth, walkSpeed;
        bool walksToTheSpawnNext;
    };
    const Case cases[] = {{1, 7, 100, 3, false},    {6, 8, 100, 3, false},
                          {11, 9, 100, 3.5, true},  {16, 10, 120, 3.5, true},
                          {20, 10, 120, 3.5, true}, {0, 7, 100, 3, false},
                          {21, 7, 100, 3, false}};
    for (const Case& c : cases) {
        const fs::path dump = dir / ("enemies" + std::to_string(c.level) + ".json");
        const RunResult r = run("--scene levels --set LevelSelect=" + std::to_string(c.level) +
                                " --frames 2 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        const nlohmann::json& spawn = objectNamed(d, "PlayerRobot")["position"];
        for (int k = 1; k <= 5; ++k) {
            const std::string name = "enemyRobots" + std::to_string(k);
            const nlohmann::json& enemy = objectNamed(d, name);
            SCOPED_TRACE("level " + std::to_string(c.level) + ", enemy " + std::to_string(k));
            EXPECT_EQ(enemy["EnemyAI.attackRange"], c.attackRange);
            EXPECT_EQ(enemy["EnemyAI.lookAtRange"], 20.0);
            EXPECT_EQ(enemy["maxHealth"], c.maxHealth);
            EXPECT_EQ(enemy["NavMeshAgent.speed"], c.walkSpeed);
            if (k <= 4 && c.level >= 1 && c.level <= 20) {
                nlohmann::json next = objectNamed(d, name + "Point2")["position"];
                next[1] = spawn[1]; // along the ground
                EXPECT_EQ(distance(next, spawn) < 1.0, c.walksToTheSpawnNext);
            }
        }
    }
}

} // namespace
