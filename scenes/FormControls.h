#pragma once

#include "platform/World.h"
#include "scenes/PlayerForms.h"

class GameSetup;
namespace eng {
class Image;
class Joystick;
} // namespace eng

// Fills the level controller's four control sets, one per form, and hands their sticks to the
// forms: each set has its form's health bar, its driving controls and the three transformation
// buttons `Transformation_bike`, `Transformation_car`, `Transformation_heli` (in a vehicle any
// of them returns to the robot). The bottom right corner of every set stays free for the fire
// button. Every control has its desktop key and game-controller button, which act only while
// the control is shown (the sets are hidden while a transformation plays):
//
//   robot   arrow keys / left stick: LeftJoyStick
//   bike    Up BikeAccelForward, Down BikeAccelBack, Left / Right BikeSteer_left / _right,
//           Space (pad A) BikeHandBrake, Left Shift BikeShift
//   car     Up CarAccelForward, Down CarAccelBack, Left / Right CarSteer_left / _right,
//           Space (pad A) CarHandBrake
//   heli    arrow keys / left stick: HeliLeftJoyStick; A / D turn and W / X climb and descend,
//           or the right stick: HeliRightJoyStick
//   all     1 / left shoulder Transformation_bike, 2 / right shoulder Transformation_car,
//           3 / Y Transformation_heli
//
// Returns the robot's walking stick.
eng::Joystick* buildFormControls(eng::World& world, GameSetup& setup, const PlayerForms& forms);
