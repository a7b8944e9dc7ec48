#pragma once

#include "platform/Component.h"
#include "promo/Picture.h"

// The pictures of the exit-panel feed's entries for the whole run, registered and kept like
// imageContainer's.
class imageContainerExit : public eng::Component {
public:
    static inline eng::Ref<imageContainerExit> instance;

    PictureList interstitials;

    // awake: registers, or removes this copy's object when one is registered already.
    void awake() override;
    void inspect(eng::Inspector& out) const override;
};
