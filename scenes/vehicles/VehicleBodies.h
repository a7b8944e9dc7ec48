#pragma once

#include "platform/World.h"
#include "scenes/robot/RobotLook.h"

class CarController;
class HeliController;
class MotorbikeController;

// The three vehicle forms' bodies, each built under a root object whose origin sits on the
// ground between the wheels (the helicopter's under its skids): the parts that draw it, its
// rigid body and colliders, its controller, its engine sound and the reference children
// "TransRef" (where the transformation back to the robot plays) and "BasicRobotRef" (where the
// robot stands again). The motorbike and the car carry a "HitCheck" ram zone at the front.
// Name, tag and health are the level's. Each is painted in a robot's colours (its body colour
// on the panels, its trim on stripes and rims, its visor's colour on a light strip), so the
// robot and its vehicles read as one machine; without, the free robot's.
namespace vehicles {

inline constexpr float kBikeMass = 220.0f;
inline constexpr float kCarMass = 1300.0f;
inline constexpr float kHeliMass = 900.0f;

MotorbikeController* buildMotorbike(eng::World& world, eng::GameObject& root,
                                    const RobotColors& paint = {});
CarController* buildCar(eng::World& world, eng::GameObject& root, const RobotColors& paint = {});
HeliController* buildHelicopter(eng::World& world, eng::GameObject& root,
                                const RobotColors& paint = {});

} // namespace vehicles
