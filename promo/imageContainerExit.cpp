/*
 * Registers the exit panel's picture store when it wakes and reports its picture count.
 */
#include "promo/imageContainerExit.h"

#include "promo/SingleInstance.h"

void imageContainerExit::awake() {
    registerSingleInstance(*this, instance);
}

void imageContainerExit::inspect(eng::Inspector& out) const {
    out.field("interstitials", static_cast<double>(interstitials.size()));
}
