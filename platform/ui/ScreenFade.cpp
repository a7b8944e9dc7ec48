#include "platform/ui/ScreenFade.h"

#include <algorithm>

namespace eng {

Vec4 ScreenFade::cover(double now) {
    if (startedAt_ < 0.0) {
        startedAt_ = now;
    }
    const double left = 1.0 - (now - startedAt_) / kSeconds;
    Vec4 color = kColor;
    // Eased out, so the screen is readable well before the fade has quite gone.
    const float t = static_cast<float>(std::clamp(left, 0.0, 1.0));
    color.a = t * t;
    return color;
}

} // namespace eng
