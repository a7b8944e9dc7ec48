// The player's forms in the real level, run headless through the game's own controls.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using PlayerForms = HeadlessRun;

TEST_F(PlayerForms, TheCarButtonShowsTheCarWhereTheRobotsCarRefWasWithItsHealth) {
    const fs::path before = dir / "before.json", after = dir / "after.json";
    // The key for the car is pressed one frame after the button, while the change is already under
    // way, and must not start it over.
    const fs::path script =
        write("car.txt", ScriptLines{{2, "click btn_Play"},
                                     {4, "dump " + before.string()},
                                     {5, "click Transformation_car"},
                                     {6, "key down 2"}, // hidden: no second start
                                     {7, "key up 2"}});
    // The change starts at frame 5 and the dump comes about 307 frames later, roughly five seconds
    // at 60 frames a second, by which time the car must have taken over.
    const RunResult r = run("--scene levels --set LevelSelect=3 --frames 312 --script " +
                            script.string() + " --dump-state " + after.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json b = read(before), d = read(after);
    EXPECT_EQ(objectNamed(b, "PlayerRobot")["currentHealth"], 100.0);
    EXPECT_FALSE(objectNamed(b, "Player")["active"].get<bool>()); // parked after its first frame
    EXPECT_EQ(d["state"]["isTransformed"], true);
    EXPECT_EQ(d["state"]["transformationMode"], "car");
    const auto& car = objectNamed(d, "Player");
    EXPECT_TRUE(car["active"].get<bool>());
    EXPECT_FALSE(objectNamed(d, "PlayerRobot")["active"].get<bool>());
    // No drive key is pressed, so the car must still be exactly at carRef, and the positions can
    // be compared without a tolerance.
    EXPECT_EQ(car["position"], objectNamed(d, "carRef")["position"]);
    EXPECT_EQ(car["currentHealth"], objectNamed(d, "PlayerRobot")["currentHealth"]);
    EXPECT_TRUE(objectNamed(d, "carControls")["active"].get<bool>());
    EXPECT_EQ(objectNamed(d, "MainCamera")["target"], "Player");
    // The robot models played during a change must not carry the Player tag, or a search by tag
    // could find one of them instead of the real player. "heliTarnsRobot" is spelt that way in the
    // scene and does not contain "TransRobot", so it is tested by its own name.
    for (const auto& o : d["objects"]) {
        if (o["name"].get<std::string>().find("TransRobot") != std::string::npos ||
            o["name"] == "heliTarnsRobot") {
            EXPECT_NE(o["tag"], "Player") << o["name"];
        }
    }
}

TEST_F(PlayerForms, TheTransformationModelsWearTheChosenLookAndTheMiniMapFollowsIt) {
    const fs::path dump = dir / "d.json";
    const RunResult r =
        run("--scene levels --set SelectCount=1 --frames 2 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    // The parts are counted over all objects because the same name occurs once in each robot that
    // wears it, and a lookup by name would show just one of them.
    int plates = 0, antennas = 0;
    for (const auto& o : d["objects"]) {
        plates += o["name"] == "LeftShoulderPlate" ? 1 : 0;
        antennas += o["name"] == "Antenna" ? 1 : 0;
    }
    EXPECT_EQ(plates, 4); // the heavy robot and its three models
    EXPECT_EQ(antennas, 0);
    EXPECT_EQ(objectNamed(d, "MiniMapCamera")["target"], "PlayerRobot");
}

// The robot holds the model of the gun "TankSelected" names, on the robot screen and in the
// level, where its transformation models hold it too; the enemies keep their rifle.
TEST_F(PlayerForms, TheRobotCarriesTheChosenGunsModel) {
    // TankSelected counts from 0 and the models from 1, so 4 means Gun5Model. A value past the
    // last gun, such as 9, falls back to Gun1Model. In the level the four holders are the player's
    // robot and its three transformation models.
    const struct {
        const char* scene;
        int tankSelected;
        const char* model;
        int carried; // robots holding it
    } cases[] = {{"levels", 0, "Gun1Model", 4},
                 {"levels", 4, "Gun5Model", 4},
                 {"levels", 9, "Gun1Model", 4}, // a damaged store: the first gun
                 {"PlayerSelection", 3, "Gun4Model", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " TankSelected " + std::to_string(c.tankSelected));
        const fs::path dump = dir / "d.json";
        const RunResult r = run(std::string("--scene ") + c.scene + " --set LevelSelect=5" +
                                " --pref TankSelected=" + std::to_string(c.tankSelected) +
                                " --frames 2 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = read(dump);
        int carried = 0;
        bool inThePlayersHand = false;
        for (const auto& o : d["objects"]) {
            const std::string path = o["path"];
            const std::string name = o["name"];
            // "Gun", one character and "Model" make nine characters, which keeps out longer names
            // with the same ends. The path test then leaves only models that sit in a robot's
            // right hand.
            if (name.size() != 9 || !name.starts_with("Gun") || !name.ends_with("Model") ||
                path.find("/Body/RightArm/Gun/") == std::string::npos) {
                continue;
            }
            // One match anywhere is enough, so the result is gathered with |= over the whole loop.
            // The == is evaluated first.
            inThePlayersHand |= path == "PlayerRobot/Body/RightArm/Gun/" + name;
            // Enemies keep Gun2Model whatever the player chose and are not counted, so the totals
            // in the table concern the player's robots alone.
            if (path.find("enemyRobots") != std::string::npos) {
                EXPECT_EQ(name, "Gun2Model") << path;
            } else {
                EXPECT_EQ(name, c.model) << path;
                ++carried;
            }
        }
        EXPECT_EQ(carried, c.carried);
        // The robot screen has no object at the path PlayerRobot, so there the guns are found only
        // on the robots on show.
        EXPECT_EQ(inThePlayersHand, std::string(c.scene) == "levels");
    }
}

TEST_F(PlayerForms, APauseDuringATransformationLetsNoSecondOneStart) {
    // The pause falls five frames into the change to the car. After Resume the helicopter is asked
    // for by button and by key, as either could start a second change if the pause had made the
    // game forget the first.
    const fs::path script = write("pause.txt", ScriptLines{{2, "click btn_Play"},
                                                           {5, "click Transformation_car"},
                                                           {10, "key down Escape"},
                                                           {11, "key up Escape"},
                                                           {12, "click Resume"},
                                                           {14, "click Transformation_heli"},
                                                           {15, "key down 3"}});
    const fs::path dump = dir / "d.json";
    // By frame 330 the change has had time to finish, so a second one let through would show as
    // another mode or as an active RobotHeli.
    const RunResult r = run("--scene levels --set LevelSelect=1 --frames 330 --script " +
                            script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    EXPECT_EQ(d["state"]["isTransformed"], true);
    EXPECT_EQ(d["state"]["transformationMode"], "car");
    EXPECT_TRUE(objectNamed(d, "Player")["active"].get<bool>());
    EXPECT_FALSE(objectNamed(d, "RobotHeli")["active"].get<bool>());
}

TEST_F(PlayerForms, EachVehicleDrivesForwardForThreeSecondsAboveTheGround) {
    struct Case {
        const char* mode;
        const char* form;
        float lowest;
    };
    // The lowest height allowed depends on the form: the bike and the car may dip a little below
    // zero, while the helicopter has to stay above 44 for the whole drive to count as flying.
    for (const Case c : {Case{"bike", "PlayerBike", -0.1f}, Case{"car", "Player", -0.1f},
                         Case{"heli", "RobotHeli", 44.0f}}) {
        SCOPED_TRACE(c.mode);
        const fs::path before = dir / "before.json", after = dir / "after.json";
        // Driving starts only at frame 320, well after the change has ended, and lasts to frame
        // 500: 180 frames, or three seconds at 60 frames a second.
        const fs::path script =
            write("drive.txt", ScriptLines{{2, "click btn_Play"},
                                           {5, std::string("click Transformation_") + c.mode},
                                           {320, "dump " + before.string()},
                                           {320, "key down Up"},
                                           {500, "key up Up"},
                                           {500, "dump " + after.string()}});
        const RunResult r =
            run("--scene levels --set LevelSelect=1 --frames 502 --script " + script.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json b = read(before), a = read(after);
        const auto& from = objectNamed(b, c.form)["position"];
        const auto& to = objectNamed(a, c.form)["position"];
        // Distance is measured over x and z alone, so a fall or a climb does not count as driving.
        // More than 15 units in three seconds is a mean speed above 5 units a second.
        const double moved = std::hypot(to[0].get<double>() - from[0].get<double>(),
                                        to[2].get<double>() - from[2].get<double>());
        EXPECT_GT(moved, 15.0);
        EXPECT_GT(to[1].get<double>(), c.lowest);
        EXPECT_TRUE(objectNamed(a, c.form)["active"].get<bool>());
        EXPECT_EQ(objectNamed(a, c.form)["currentHealth"], 100.0); // nothing hit it
    }
}

// The robot is left behind, hidden, where the car appeared: the map must be above the car.
TEST_F(PlayerForms, TheMiniMapIsAboveTheCarAfterDrivingItsMarkerTurnedWithTheCar) {
    const fs::path dump = dir / "d.json";
    // The car goes straight for 100 frames, turns right for 50 while still driving, straightens
    // for 50 more and is then let go. The turn is what makes the heading checks below mean
    // something.
    const fs::path script = write("drive.txt", "at 2 click btn_Play\n"
                                               "at 5 click Transformation_car\n"
                                               "at 320 key down Up\n"
                                               "at 420 key down Right\n"
                                               "at 470 key up Right\n"
                                               "at 520 key up Up\n");
    const RunResult r = run("--scene levels --set LevelSelect=1 --frames 560 --script " +
                            script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    const auto& car = *object(d, "Player");
    const auto& robot = *object(d, "PlayerRobot");
    const auto& map = *object(d, "MiniMapCamera");
    ASSERT_TRUE(car["active"].get<bool>());
    // The gap between car and robot is a precondition of the map checks. If the two stood
    // together, a map that still followed the robot would pass them as well.
    const double apart =
        std::hypot(car["position"][0].get<double>() - robot["position"][0].get<double>(),
                   car["position"][2].get<double>() - robot["position"][2].get<double>());
    ASSERT_GT(apart, 15.0) << "the car drove away from where the robot was left";
    EXPECT_EQ(map["target"], "Player");
    EXPECT_NEAR(map["position"][0].get<double>(), car["position"][0].get<double>(), 0.01);
    EXPECT_NEAR(map["position"][2].get<double>(), car["position"][2].get<double>(), 0.01);
    const double heading = car["euler"][1].get<double>();
    const double marker = map["playerMarkerHeading"].get<double>();
    // remainder brings the difference into -180 to 180, so headings on either side of a full turn
    // compare as near: 359.995 against 0 gives -0.005 and not 359.995.
    EXPECT_NEAR(std::remainder(marker - heading, 360.0), 0.0, 0.01);
    // The heading must really have changed, since a marker that never turned would agree with a
    // car that never turned.
    EXPECT_GT(std::abs(std::remainder(heading, 360.0)), 10.0)
        << "the car turned off the heading it started on";
    // playerPointer is an object of its own in the scene, apart from the heading the map camera
    // reports, so it has to follow the car in position and heading too.
    const auto& pointer = *object(d, "playerPointer");
    EXPECT_NEAR(pointer["position"][0].get<double>(), car["position"][0].get<double>(), 0.01);
    EXPECT_NEAR(std::remainder(pointer["euler"][1].get<double>() - heading, 360.0), 0.0, 0.01);
}

} // namespace
