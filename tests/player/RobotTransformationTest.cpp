/*
 * Checks the change between the robot and each vehicle: what is shown and when, where the forms
 * appear, and what carries over. Transformation() starts a change at once by hiding the old form
 * and placing the model; the new form appears when the time is up, so the tests look right after
 * the call and again after waiting. The same call leads back to the robot when a vehicle is
 * driven. Several tests repeat their steps for each row of the mode table, reopening the level
 * each time.
 */
#include "tests/player/FormsFixture.h"

namespace {

using Transform = FormsTest;

struct ModeCase {
    const char* mode;
    const char* vehicle;
    const char* model;
    const char* controls;
    // Applies to the way from the robot to the vehicle; the way back takes 5 seconds in each mode.
    float toVehicle; // seconds
};
constexpr ModeCase kModes[] = {
    {"bike", "PlayerBike", "bikeTransRobot", "bikeControls", 5.0f},
    {"car", "Player", "carTransRobot", "carControls", 5.0f},
    {"heli", "RobotHeli", "heliTarnsRobot", "heliControls", 4.0f},
};

TEST_F(Transform, EachModeTakesItsTimeThereAndFiveSecondsBack) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        play();
        transformation->Transformation(c.mode);
        EXPECT_FALSE(shown("robotControls"));
        EXPECT_FALSE(shown("PlayerRobot"));
        EXPECT_TRUE(shown("BodyMesh"));
        EXPECT_FALSE(camera->getComponent<eng::Camera>()->renderingEnabled);
        // Stops 0.05 s before the end and then goes 0.05 s past it, so the change is pinned
        // between 4.95 and 5.05 s, or 3.95 and 4.05 s for the helicopter.
        seconds(c.toVehicle - 0.05);
        // The shared flag changes at the end of a transformation, not at its start, in both
        // directions.
        EXPECT_FALSE(RobotTransformationShared::isTransformed);
        EXPECT_FALSE(shown(c.vehicle));
        seconds(0.1);
        EXPECT_TRUE(RobotTransformationShared::isTransformed);
        EXPECT_EQ(RobotTransformationShared::transformationMode, c.mode);
        EXPECT_TRUE(shown(c.vehicle));
        EXPECT_TRUE(shown(c.controls));
        EXPECT_FALSE(shown("BodyMesh"));
        EXPECT_TRUE(camera->getComponent<eng::Camera>()->renderingEnabled);

        transformation->Transformation(c.mode);
        EXPECT_FALSE(shown(c.vehicle));
        EXPECT_FALSE(shown(c.controls));
        seconds(4.95);
        EXPECT_TRUE(RobotTransformationShared::isTransformed);
        seconds(0.1);
        EXPECT_FALSE(RobotTransformationShared::isTransformed);
        EXPECT_TRUE(shown("PlayerRobot"));
        EXPECT_TRUE(shown("robotControls"));
    }
}

TEST_F(Transform, VehicleAppearsAtTheRobotsReferenceAndTheModelPlaysThere) {
    play();
    robot->transform().setPosition({10.0f, 0.0f, 20.0f});
    transformation->Transformation("car");
    const eng::GameObject* model = object("carTransRobot");
    // The robot stands at (10, 0, 20) and carRef is 5 ahead, which gives z = 25 for the model now
    // and for the car later.
    EXPECT_NEAR(glm::distance(model->transform().position(), eng::Vec3(10, 0, 25)), 0.0f, 1e-4f);
    EXPECT_NEAR(model->transform().eulerAngles().y, 90.0f, 1e-3f); // carTransRef's heading
    EXPECT_TRUE(model->getComponent<eng::Animator>()->enabled());
    // False on the way to a vehicle and true on the way back, which is how the model's animation
    // knows its direction.
    EXPECT_FALSE(model->getComponent<eng::Animator>()->getBool("transformation"));
    seconds(5.1);
    const eng::GameObject* car = world.find("Player");
    EXPECT_NEAR(glm::distance(car->transform().position(), eng::Vec3(10, 0, 25)), 0.0f, 1e-4f);
    EXPECT_EQ(world.findWithTag("Player"), car);
}

TEST_F(Transform, RobotReturnsWhereTheVehiclesBasicRobotRefIsNotWhereItWasHidden) {
    play();
    transformation->Transformation("bike");
    seconds(5.1);
    eng::GameObject* bike = world.find("PlayerBike");
    // The bike keeps heading 0, so its TransRef 1 ahead gives (-40, 0, 8) for the model, and its
    // BasicRobotRef 2 to the right gives (-38, 0, 7) for the robot.
    bike->transform().setPosition({-40.0f, 0.0f, 7.0f}); // driven away
    transformation->Transformation("bike");
    const eng::GameObject* model = object("bikeTransRobot");
    EXPECT_NEAR(glm::distance(model->transform().position(), eng::Vec3(-40, 0, 8)), 0.0f, 1e-4f);
    EXPECT_TRUE(model->getComponent<eng::Animator>()->getBool("transformation"));
    seconds(5.1);
    EXPECT_NEAR(glm::distance(robot->transform().position(), eng::Vec3(-38, 0, 7)), 0.0f, 1e-4f);
}

TEST_F(Transform, HealthCarriesOverBothWaysTheFirstTransformationIncluded) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        play();
        EXPECT_FALSE(shown(c.vehicle)); // parked at load, after its health first ran
        // An unusual value, so that a vehicle which kept its own starting health would be noticed.
        healthOf("PlayerRobot")->currentHealth = 40.0f;
        transformation->Transformation(c.mode);
        EXPECT_FLOAT_EQ(healthOf(c.vehicle)->currentHealth, 40.0f); // copied at the start
        seconds(c.toVehicle + 0.1);
        EXPECT_FLOAT_EQ(healthOf(c.vehicle)->currentHealth, 40.0f);
        // Damage taken in the vehicle has to reach the robot: its old 40 must be replaced by 25.
        healthOf(c.vehicle)->currentHealth = 25.0f;
        transformation->Transformation(c.mode);
        seconds(5.1);
        EXPECT_FLOAT_EQ(healthOf("PlayerRobot")->currentHealth, 25.0f);
    }
}

TEST_F(Transform, InAVehicleTheArgumentIsIgnoredAndTheModeStays) {
    play();
    transformation->Transformation("bike");
    seconds(5.1);
    // Asks for the car while the bike is driven; the call just leads back to the robot, and the
    // car stays hidden.
    transformation->Transformation("car");
    seconds(5.1);
    EXPECT_TRUE(shown("PlayerRobot"));
    EXPECT_FALSE(shown("Player"));
    EXPECT_EQ(RobotTransformationShared::transformationMode, "bike");
    EXPECT_EQ(chase->target.get(), robot);
}

TEST_F(Transform, TheChaseCameraIsReAimedAtTheStartAtTheFormToCome) {
    play();
    transformation->Transformation("heli");
    // No frame has run since the call, so the camera gets its new target and distance while the
    // helicopter is still hidden.
    EXPECT_EQ(chase->target->name(), "RobotHeli");
    EXPECT_FLOAT_EQ(chase->distance, 11.15f);
    // It goes on following while it does not draw, so it is behind the helicopter on return.
    seconds(4.1);
    const eng::Vec3 heli = world.find("RobotHeli")->transform().position();
    frames(120);
    // The limit is a little above the distance of 11.15, which leaves room for the camera's height
    // and lag but not for one left behind at the robot, 46 units below.
    EXPECT_LT(glm::distance(camera->transform().position(), heli), 13.0f);
}

} // namespace
