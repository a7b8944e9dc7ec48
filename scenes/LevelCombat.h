#pragma once

#include "platform/World.h"

class GameSetup;
struct CityLayout;

// The level's combat, built after the player's forms: each shooting form's weapon with its
// muzzles and its `FireAction` button in the form's control set (the robot carries the gun
// chosen on the gun screen), the ram damage of the ground vehicles, the enemy robots' patrols,
// four enemy cars on patrols of their own, the spinning props at the spawn points, and the
// set-up (`PatrolPlacement`) that moves every patrol round the spawn point of the level.
void buildLevelCombat(eng::World& world, GameSetup& setup, const CityLayout& city);
