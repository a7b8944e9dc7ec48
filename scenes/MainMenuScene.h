#pragma once

#include "platform/World.h"

// The main menu, "main": the title over a city with the robot turning in front of it, the
// menu's buttons, the more-games strip along the bottom, the exit and settings dialogs, and
// the first-load overlay over everything on the run's first visit. Also makes the
// promotion's objects that live for the whole run (scenes/PromoPanels.h).
void buildMainMenuScene(eng::World& world);
