#pragma once

#include "platform/World.h"

#include <string>

// A briefing scene "brief<level>": the level's briefing typed onto a radio log, then on into
// the level. The typing component reads the level from the scene's name. docs/scenes.md
// lists its named objects.
void buildBriefingScene(eng::World& world);
