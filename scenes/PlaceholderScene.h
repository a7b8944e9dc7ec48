#pragma once

#include "platform/World.h"

#include <string>

// A stand-in for a screen that is not built yet: one root object named after the scene.
void buildPlaceholderScene(eng::World& world, const std::string& sceneName);
