/*
 * Tests a picture's claimed size against the caller's limits and logs each refusal.
 */
#include "platform/image/RgbaImage.h"

#include "platform/Log.h"

#include <string>

namespace eng {

bool pictureSizeAllowed(std::int64_t width, std::int64_t height, std::string_view source,
                        const PictureLimits& limits) {
    // The sides are bounded first, so the product of two int-sized numbers cannot overflow.
    if (width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
        width * height <= limits.maxPixels) {
        return true;
    }
    logError("picture " + std::string(source) + " is too large: " + std::to_string(width) + " x " +
             std::to_string(height));
    return false;
}

} // namespace eng
