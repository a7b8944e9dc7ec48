#pragma once

#include "platform/Handle.h"
#include "platform/image/RgbaImage.h"

#include <memory>
#include <string>

// One feed entry as a loader hands it to the binding step of its strip or panel. The strip
// loader makes `parseJSON` records, the interstitial and exit loaders `parseAds`; both carry the
// same fields, in this order.
struct parseJSON {
    std::string name; // the loaders leave it empty
    std::string link; // the entry's "link", opened by the bound button
    // The picture decoded in this build; empty when it came from the picture container.
    std::shared_ptr<const eng::RgbaImage> image;
    eng::ObjectRef assingedButton; // the button bound to the entry, set by the binding step
};

struct parseAds {
    std::string name;
    std::string link;
    std::shared_ptr<const eng::RgbaImage> image;
    eng::ObjectRef assingedButton; // stays empty for exit entries, whose buttons are fixed
};
