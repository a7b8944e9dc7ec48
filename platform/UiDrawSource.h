#pragma once

#include "platform/Math.h"
#include "platform/UiDrawList.h"

namespace eng {

class World;

// The seam between the user interface and the renderer: the user interface service implements
// it, the renderer finds it with `world.system<UiDrawSource>()` and draws the list on top of
// the cameras' pictures.
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    // Quads in window pixels for a window of that size, back to front.
    virtual const UiDrawList& drawList(World& world, Vec2 windowPixels) = 0;
};

} // namespace eng
