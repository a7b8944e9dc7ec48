#pragma once

#include "platform/Component.h"

#include <vector>

namespace eng {

class World;

// The root of a user interface tree. Its object's UiElement children are laid out on the
// reference canvas of 1280 x 720, scaled to fit the window; the canvas grows along the longer
// side, so elements anchored to an edge stay on that edge on wide phones and tall tablets.
// Canvases draw in order of `sortOrder` (lowest first), then in the order they were shown.
class Canvas : public Component {
public:
    int sortOrder = 0;

    void onEnable() override;
    void onDisable() override;

    // The shown canvases of a world that are not inside another canvas, in drawing order.
    static std::vector<Canvas*> shown(const World& world);
};

} // namespace eng
