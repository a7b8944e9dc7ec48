#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "promo/Picture.h"

// The pictures of the main feed's entries for the whole run: `images` for the strip's
// "buttons", `interstitials` for the interstitial panel. The first copy created registers
// itself as `instance` and survives scene loads; a later copy removes its own object at
// creation, so every screen sees the same pictures.
class imageContainer : public eng::Component, public imageContainerShared {
public:
    static inline eng::Ref<imageContainer> instance;

    PictureList images;
    PictureList interstitials;

    // awake: registers, or removes this copy's object when one is registered already.
    void awake() override;
    void inspect(eng::Inspector& out) const override;
};
