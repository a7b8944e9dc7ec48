#pragma once

#include "platform/World.h"

// The one level scene "levels": the city, the player's robot, five spawn points, five hidden
// enemy robots, the camera with the level controller, the HUD, the control sets and every
// dialog of a level. docs/scenes.md lists its named objects.
void buildLevelScene(eng::World& world);
