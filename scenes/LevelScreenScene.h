#pragma once

#include "platform/World.h"

// The level screen "LevelSelection": the five levels of the chosen mission, locked until they
// open, and the way back to the mission screen. A level whose mission story or briefing is
// due leads through it into the level. docs/scenes.md lists its named objects.
void buildLevelScreen(eng::World& world);
