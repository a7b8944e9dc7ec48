#pragma once

#include "app/InputScript.h"
#include "app/Options.h"

namespace eng {
class World;
}

// Runs the frame loop in a window with the real time step until the window closes (or for
// --frames N, then --screenshot); returns the exit code (0 normal end, 1 no window, an internal
// error or a dump or screenshot that could not be written, 2 bad window options).
int runWindowed(eng::World& world, const Options& options, const ParsedScript& script);
