#pragma once

#include "app/InputScript.h"
#include "app/Options.h"

namespace eng {
class World;
}

// Runs the frame loop with a fixed step and no window, playing the script; returns the exit
// code (0 normal end, 1 an internal error or a dump that could not be written).
int runHeadless(eng::World& world, const Options& options, const ParsedScript& script);
