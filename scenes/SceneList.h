#pragma once

#include "platform/World.h"

#include <vector>

// Every scene of the game in build order (docs/scenes.md).
std::vector<eng::SceneDefinition> gameScenes();
