#pragma once

#include "platform/World.h"

class GameSetup;

// The enemy robots' behaviour (`EnemyAI`, FireSpeed 5000), built after their patrols: each
// fires the enemies' red shot from a muzzle "bulletSpawn" at chest height, clear ahead of its
// own body. Every enemy stops to watch at 20 units; the range they fire from, their health and
// their walking speed grow over the missions (docs/levels.md).
void buildLevelEnemies(eng::World& world, GameSetup& setup);
