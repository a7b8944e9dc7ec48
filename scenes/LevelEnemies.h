#pragma once

#include "platform/World.h"

class GameSetup;

// The enemy robots' behaviour (`EnemyAI` with the scene defaults: look-at range 20, attack
// range 7, FireSpeed 5000), built after their patrols: each fires the enemies' red shot from a
// muzzle "bulletSpawn" at chest height, clear ahead of its own body.
void buildLevelEnemies(eng::World& world, GameSetup& setup);
