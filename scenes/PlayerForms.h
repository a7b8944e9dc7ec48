#pragma once

#include "platform/World.h"

class BikeUIControls;
class CarController;
class GameSetup;
class HeliController;
class HealthManager;
class JoystickEvent;
class RobotTransformation;
class RobotWalker;
namespace eng {
class Camera;
}

// The player in the level: the robot of the look chosen on the robot screen ("PlayerRobot")
// and its three vehicle forms ("PlayerBike", "Player" the car, "RobotHeli"), each tagged
// "Player" with its own health and low-health smoke, the transformation models, the
// transformation controller, the joystick bridge, the mini-map camera with its look-at pointer
// and the camera that frames a transformation. The vehicles run their first frame at load and
// are then parked out of sight until a transformation shows them.
struct PlayerForms {
    eng::GameObject* robot = nullptr;
    eng::GameObject* bike = nullptr;
    eng::GameObject* car = nullptr;
    eng::GameObject* heli = nullptr;
    RobotWalker* walker = nullptr;
    BikeUIControls* bikeControls = nullptr;
    CarController* carController = nullptr;
    HeliController* heliController = nullptr;
    RobotTransformation* transformation = nullptr;
    JoystickEvent* joystickEvent = nullptr;
    eng::Camera* miniMapCamera = nullptr;
};

inline constexpr float kHeliAppearsAt = 46.0f; // above the robot: clear of the street's walls

// `mainCamera` carries the level controller and the chase camera, which get their targets.
PlayerForms buildPlayerForms(eng::World& world, eng::GameObject& mainCamera, GameSetup& setup);

// The health of a form (for the control sets, which hold the bars).
HealthManager* formHealth(eng::GameObject* form);
