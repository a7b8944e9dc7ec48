#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

// Distance fog of the scene: surfaces fade linearly into `color` between `start` and `end`
// metres from the camera. Put it on any object; the first shown one counts.
class Fog : public Component {
public:
    Vec3 color{0.62f, 0.72f, 0.82f};
    float start = 60.0f;
    float end = 320.0f;

    void onEnable() override;
    void onDisable() override;
    static Fog* main(const World& world);
};

} // namespace eng
