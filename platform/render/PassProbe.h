#pragma once

#include <string_view>

namespace eng {

// Hears where each of the renderer's passes begins and ends, to time them (the drawing
// benchmark): "shadow map", each camera by its object's name ("MiniMapCamera", "MainCamera"),
// then "user interface". Called with the context current, between the passes' GL calls; every
// begin is followed by its end before the next begin.
class PassProbe {
public:
    virtual ~PassProbe() = default;
    virtual void passBegins(std::string_view pass) = 0;
    virtual void passEnds() = 0;
};

} // namespace eng
