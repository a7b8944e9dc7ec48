#pragma once

#include "platform/World.h"
#include "platform/anim/AnimatorController.h"
#include "scenes/robot/RobotLook.h"

#include <memory>

// The transformation models: the chosen robot's look under a child "BodyMesh", whose parts
// fold into the shape of a vehicle (the robot lies down along the road, its limbs become the
// frame, and the vehicle's own pieces slide out of its chest) and unfold on the way back. The
// animator on the model's object runs the controller below: on the bool "transformation"
// false it folds, true it unfolds; it starts disabled, and the transformation enables it.
// A sound player on the model plays the "transform" sound. The models never carry the tag
// "Player", so nothing that looks for the shown form ever finds one.
namespace vehicles {

enum class Vehicle { Bike, Car, Heli };

// "Idle" (the robot standing), "ToVehicle" (folding, `foldSeconds`), "ToRobot" (unfolding,
// `unfoldSeconds`); each holds its last pose until "transformation" changes.
std::shared_ptr<const eng::AnimatorController>
transformationController(Vehicle vehicle, float foldSeconds, float unfoldSeconds);

// Builds the model under `root`, the robot carrying `gun` (RobotModel.h), hidden ("BodyMesh"
// off) until a transformation shows it.
void buildTransformationModel(eng::World& world, eng::GameObject& root, Vehicle vehicle,
                              const RobotLook& look, int gun, float foldSeconds,
                              float unfoldSeconds);

} // namespace vehicles
