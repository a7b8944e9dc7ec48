#pragma once

#include "platform/World.h"

class GameSetup;
struct CityLayout;
struct PlayerForms;
namespace eng {
class Joystick;
}

// The level's combat, built after the player's forms and their control sets: each shooting
// form's weapon with its muzzles and its `FireAction` button in the form's control set (the
// robot carries the gun chosen on the gun screen, and `robotStick`, its walking stick, rests
// while it aims), the ram damage of the ground vehicles, the enemy robots' patrols,
// four enemy cars on patrols of their own, the spinning props at the spawn points, and the
// set-up (`PatrolPlacement`) that moves every patrol round the spawn point of the level.
void buildLevelCombat(eng::World& world, GameSetup& setup, const PlayerForms& forms,
                      eng::Joystick* robotStick, const CityLayout& city);
