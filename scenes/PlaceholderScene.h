#pragma once

#include "platform/World.h"

#include <string>

// A stand-in for a screen that is not built yet: a panel with the scene's name and one button
// for each scene change that screen owns (docs/scenes.md), so the chain of screens already
// leads from the main menu to the level.
void buildPlaceholderScene(eng::World& world, const std::string& sceneName);
