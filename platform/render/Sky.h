#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

// The sky behind everything a window camera draws: `horizon` at the horizon and below it,
// blending into `zenith` straight up, and round the sun (the scene's Light) a glow of `glow`
// with a small disc. The fog takes the same glow towards the sun, so distant walls fade into
// the sky behind them; give the Fog the `horizon` colour. Put it on any object; the first
// shown one counts. Texture cameras keep their clear colour.
class Sky : public Component {
public:
    Vec3 zenith{0.3f, 0.5f, 0.82f};
    Vec3 horizon{0.7f, 0.8f, 0.9f};
    Vec3 glow{0.3f, 0.25f, 0.15f};

    void onEnable() override;
    void onDisable() override;
    static Sky* main(const World& world);
};

} // namespace eng
