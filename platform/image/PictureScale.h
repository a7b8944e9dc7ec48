#pragma once

#include "platform/image/RgbaImage.h"

namespace eng {

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size a width × height picture is shown at within a square of `side` pixels: as it is
// when it fits (or when side is 0), else scaled down to touch the square, its proportions kept
// and neither side below 1.
PictureSize fittedSize(int width, int height, int side);

// The image shrunk to `size` by averaging the source pixels each target pixel covers (no size
// above the image's own). An image already of that size comes back as it is.
RgbaImage shrunkTo(RgbaImage image, PictureSize size);

} // namespace eng
