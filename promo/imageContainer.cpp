/*
 * Registers this picture store when it wakes and shows the inspector how many pictures each list
 * holds.
 */
#include "promo/imageContainer.h"

#include "promo/SingleInstance.h"

void imageContainer::awake() {
    registerSingleInstance(*this, instance);
}

void imageContainer::inspect(eng::Inspector& out) const {
    out.field("images", static_cast<double>(images.size()));
    out.field("interstitials", static_cast<double>(interstitials.size()));
}
