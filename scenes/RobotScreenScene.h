#pragma once

#include "platform/World.h"

// The robot screen "PlayerSelection": the three robots on a turntable, browsed with the left
// and right buttons, bought with cash and selected. docs/scenes.md lists its named objects.
void buildRobotScreen(eng::World& world);
