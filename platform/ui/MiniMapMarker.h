#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

namespace eng {

class World;

// Marks its object on every mini-map of the world while the object is shown and the marker is
// enabled: a square of `size` reference pixels in `color`, or `picture` tinted by it.
class MiniMapMarker : public Component {
public:
    Vec4 color{1.0f, 0.2f, 0.2f, 1.0f};
    float size = 10.0f;
    std::string picture;

    // Takes the marker off the maps at once and removes the component at the end of the frame;
    // the object itself stays.
    void remove();

    void onEnable() override;
    void onDisable() override;

    // The markers of a world that show now, in the order they were shown.
    static std::vector<MiniMapMarker*> shown(const World& world);
};

} // namespace eng
