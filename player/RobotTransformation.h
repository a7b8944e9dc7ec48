#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>

// Swaps the shown player form: hides the controls and the main camera, plays the transformation
// model of the chosen vehicle for a few seconds, then shows the new form at a reference point
// of the old one with the old form's health. In a vehicle, any call returns to the robot.
//
//   start   clears isTransformed (every level starts on the robot) and finds "MainCamera"
class RobotTransformation : public eng::Component, public RobotTransformationShared {
public:
    static constexpr float kDuration = 5.0f;
    static constexpr float kHeliDuration = 4.0f; // robot to helicopter only

    eng::ObjectRef basicRobot;
    eng::ObjectRef bikeRobot, carRobot, heliRobot;
    eng::ObjectRef bikeTransRobot, carTransRobot, heliTarnsRobot;
    eng::ObjectRef transRobot;   // optional: the transformation model in use
    eng::ObjectRef vehicleRobot; // optional: the vehicle form in use
    eng::ObjectRef MainCamera;   // optional: found by its tag at start

    void start() override;
    void inspect(eng::Inspector& out) const override;

    // "bike", "car" or "heli" from the robot; ignored in a vehicle, which returns to the robot.
    void Transformation(const std::string& mode);
    // Run only by the delayed call that Transformation schedules.
    void completeTransformation();

private:
    void setMainCameraRendering(bool on);
};
