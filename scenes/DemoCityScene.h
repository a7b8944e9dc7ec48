#pragma once

#include "platform/World.h"

// A small city to look at and to measure drawing with: 200 buildings merged into one mesh on a
// street grid, 10 robots made of parts walking the streets, smoke and fire on some roofs, a
// sun with shadows, fog, a mini-map camera and a HUD of 20 labels.
void buildDemoCityScene(eng::World& world);
