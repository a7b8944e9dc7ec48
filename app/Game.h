#pragma once

#include "app/Options.h"

#include <string>

namespace eng {
class World;
}

// Prepares a world for a run from the command line: the data folder and its log, the settings
// store, the platform, the scene table, --pref and --set. Returns the build index of the first
// scene, or -1 with a one-line reason in `error`.
int prepareWorld(eng::World& world, const Options& options, std::string& error);
