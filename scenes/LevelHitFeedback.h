#pragma once

#include "platform/World.h"

class GameSetup;

// What the level shows and sounds of hits, built after the HUD: the hit marker round the
// reticle, the "target down n / N" notice, the four red edges of the screen and a health bar
// for each enemy robot, all in the HUD group; `HitFeedback` on the set-up's object
// ("MainCamera") and an `EnemyHealthBar` on each enemy.
void buildLevelHitFeedback(eng::World& world, GameSetup& setup);
