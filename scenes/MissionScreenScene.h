#pragma once

#include "platform/World.h"

// The mission screen "levelSelection": a card per mission, locked until the mission opens, and
// the back button. docs/scenes.md lists its named objects.
void buildMissionScreen(eng::World& world);
