#pragma once

#include "platform/Handle.h"

#include <vector>

// A route's waypoints are the children of its `MovingPoints` object, in child order. With a
// route set, `waypoints` becomes its children; without one it stays as the scene filled it.
void takeWaypoints(const eng::ObjectRef& MovingPoints, std::vector<eng::ObjectRef>& waypoints);
