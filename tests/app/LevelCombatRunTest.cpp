// The level's combat in the real level scene, run headless: patrols, the fire button, a shot
// into the car ahead of the player, its fire, explosion and removal.
#include "tests/app/HeadlessRunFixture.h"

#include <cmath>

namespace {

using LevelCombat = HeadlessRun;

double moved(const nlohmann::json& before, const nlohmann::json& after) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        sum += std::abs(after[k].get<double>() - before[k].get<double>());
    }
    return sum;
}

TEST_F(LevelCombat, PatrolsDriveAndAShotCarAheadBurnsExplodesAndGoes) {
    const fs::path early = dir / "early.json", flying1 = dir / "flying1.json",
                   flying2 = dir / "flying2.json", burning = dir / "burning.json",
                   end = dir / "end.json";
    // One frame per 0.02 s physics step: a shot at FireSpeed 5000 moves 2 units a frame.
    const fs::path script = write("fire.txt", ScriptLines{{2, "click btn_Play"},
                                                          {5, "dump " + early.string()},
                                                          {10, "click FireAction"},
                                                          {32, "dump " + flying1.string()},
                                                          {34, "dump " + flying2.string()},
                                                          {250, "dump " + burning.string()}});
    const RunResult r = run("--scene levels --set LevelSelect=4 --pref TankSelected=1 --dt 0.02 "
                            "--frames 700 --script " +
                            script.string() + " --dump-state " + end.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json e = read(early), f1 = read(flying1), f2 = read(flying2), b = read(burning),
                         last = read(end);

    for (const char* name : {"enemyRobots1", "enemyRobots4", "EnemyCar2", "EnemyCar4"}) {
        EXPECT_GT(moved(objectNamed(e, name)["position"], objectNamed(b, name)["position"]), 5.0)
            << name << " patrols";
    }
    EXPECT_FALSE(objectNamed(b, "enemyRobots5")["active"].get<bool>()) << "level 4 has four";

    const nlohmann::json* shot1 = object(f1, "Shot");
    const nlohmann::json* shot2 = object(f2, "Shot");
    ASSERT_NE(shot1, nullptr);
    ASSERT_NE(shot2, nullptr);
    EXPECT_EQ((*shot1)["fireSource"], "PlayerRobot");
    EXPECT_NEAR(moved((*shot1)["position"], (*shot2)["position"]), 4.0, 0.01);

    const nlohmann::json* car = object(b, "EnemyCar1");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE((*car)["isDestroyed"].get<bool>());
    EXPECT_NE(object(b, "Fire"), nullptr);
    EXPECT_NE(object(b, "Explosion"), nullptr);
    EXPECT_EQ(object(last, "EnemyCar1"), nullptr) << "removed 8 s after the hit";
    EXPECT_EQ(last["state"]["targetCount"], 0) << "a car is no level target";
}

} // namespace

namespace {

// Each level's patrols are laid round its own spawn point, turned with its heading: the first
// car waits 20 units up the street the player faces.
TEST_F(LevelCombat, PatrolsGoWithTheSpawnPointOfTheLevel) {
    // Robot 1 starts half way along the far side of its block (25 across, 50 ahead), and from
    // mission 3 at the crossing beside the spawn point (50 across).
    const struct {
        int level;
        const char* spawn;
        double enemyAway;
    } cases[] = {{2, "PlayerSpawnPoints2", std::hypot(25.0, 50.0)},
                 {19, "PlayerSpawnPoints4", 50.0}};
    for (const auto& [level, spawn, enemyAway] : cases) {
        const fs::path dump = dir / "d.json";
        const RunResult r = run("--scene levels --set LevelSelect=" + std::to_string(level) +
                                " --frames 1 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        const auto& at = objectNamed(d, spawn)["position"];
        const double heading = objectNamed(d, spawn)["euler"][1].get<double>() * M_PI / 180.0;
        const auto& car = objectNamed(d, "EnemyCar1")["position"];
        EXPECT_NEAR(car[0].get<double>(), at[0].get<double>() + 20.0 * std::sin(heading), 0.5)
            << level;
        EXPECT_NEAR(car[2].get<double>(), at[2].get<double>() + 20.0 * std::cos(heading), 0.5)
            << level;
        const auto& enemy = objectNamed(d, "enemyRobots1")["position"];
        EXPECT_NEAR(std::hypot(enemy[0].get<double>() - at[0].get<double>(),
                               enemy[2].get<double>() - at[2].get<double>()),
                    enemyAway, 0.5)
            << level;
    }
}

} // namespace

namespace {

// The gun chosen on the gun screen is the robot's: its speed, and one shot per muzzle, all in
// the air together (shots of one volley never meet each other).
TEST_F(LevelCombat, TheChosenGunFiresItsShots) {
    const struct {
        int tank, fireSpeed, shots;
    } guns[] = {{0, 4000, 1}, {1, 5000, 1}, {2, 5000, 2}, {3, 6000, 2}, {4, 7000, 3}};
    for (const auto& gun : guns) {
        const fs::path dump = dir / "d.json";
        const fs::path script = write("fire.txt", ScriptLines{{2, "click btn_Play"},
                                                              {10, "click FireAction"},
                                                              {33, "dump " + dump.string()}});
        const RunResult r =
            run("--scene levels --set LevelSelect=1 --dt 0.02 --frames 34 --pref TankSelected=" +
                std::to_string(gun.tank) + " --script " + script.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        EXPECT_EQ(objectNamed(d, "PlayerRobot")["FireSpeed"], gun.fireSpeed) << gun.tank;
        int shots = 0;
        for (const auto& o : d["objects"]) {
            if (o["tag"] == "Bullet") {
                ++shots;
                EXPECT_EQ(o["fireSource"], "PlayerRobot");
            }
        }
        EXPECT_EQ(shots, gun.shots) << "TankSelected " << gun.tank;
    }
}

} // namespace

namespace {

// Each vehicle form fires from its own control set, at once, one volley per tenth of a second.
TEST_F(LevelCombat, VehicleFormsFireFromTheirOwnFireButton) {
    for (const auto& [button, form, muzzles] :
         {std::tuple{"Transformation_bike", "PlayerBike", 1},
          std::tuple{"Transformation_car", "Player", 2},
          std::tuple{"Transformation_heli", "RobotHeli", 2}}) {
        const fs::path dump = dir / "d.json";
        // 5 s of transformation at 50 frames a second, then two presses 0.04 s apart.
        const fs::path script = write("fire.txt", ScriptLines{{2, "click btn_Play"},
                                                              {4, std::string("click ") + button},
                                                              {270, "click FireAction"},
                                                              {272, "click FireAction"},
                                                              {274, "dump " + dump.string()}});
        const RunResult r = run("--scene levels --set LevelSelect=3 --dt 0.02 --frames 275 "
                                "--script " +
                                script.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        ASSERT_TRUE(objectNamed(d, form)["active"].get<bool>()) << form;
        int shots = 0;
        for (const auto& o : d["objects"]) {
            if (o["tag"] == "Bullet") {
                ++shots;
                EXPECT_EQ(o["fireSource"], form);
            }
        }
        EXPECT_EQ(shots, muzzles) << form << ": the second press came before the re-arm";
    }
}

} // namespace

namespace {

// The robot stands still to aim: its walking stick takes no moves from the press of the fire
// button until the robot is back in its movement, then it walks again.
TEST_F(LevelCombat, TheRobotsStickRestsWhileItAims) {
    const fs::path script = write("aim.txt", ScriptLines{{2, "click btn_Play"},
                                                         {6, "joystick LeftJoyStick 0 1"},
                                                         {8, "joystick-end LeftJoyStick"},
                                                         {10, "click FireAction"},
                                                         {15, "joystick LeftJoyStick 0 1"},
                                                         {16, "joystick-end LeftJoyStick"},
                                                         {100, "joystick LeftJoyStick 0 1"}});
    const RunResult r = run("--scene levels --set LevelSelect=1 --dt 0.02 --frames 102 --script " +
                            script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("script line 2 refused"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("script line 5 refused: joystick \"LeftJoyStick\" is not activated"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("script line 7 refused"), std::string::npos) << r.output;
}

} // namespace
