#pragma once

#include "platform/World.h"

// A mission's story scene "story<mission>": the voiced pictures of the mission's story, each
// a view of the city with the robots of that moment, the words of each line shown while it
// plays, and the skip button; at its end the way goes on to the briefing of the mission's
// first level, or into the level. docs/scenes.md lists its named objects.
void buildStoryScene(eng::World& world, int mission);
