#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

// The sun: a directional light shining along its object's +Z, with the scene's ambient light
// from a hemisphere (`skyLight` on faces turned up, `groundLight`, the bounce off the ground,
// on faces turned down, a blend between) and, if asked, shadows within `shadowDistance` of the
// main camera. A scene without a light is lit by a default sun from above.
class Light : public Component {
public:
    Vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    Vec3 skyLight{0.4f, 0.44f, 0.52f};
    Vec3 groundLight{0.3f, 0.3f, 0.32f};
    bool shadows = true;
    float shadowDistance = 120.0f; // metres around the main view that cast and take shadows
    float shadowStrength = 0.6f;   // 0: no darkening, 1: shadowed parts get ambient only

    Vec3 direction() const; // the way the light travels, unit length

    void onEnable() override;
    void onDisable() override;
    // The first shown light of that world, or null.
    static Light* main(const World& world);
};

} // namespace eng
