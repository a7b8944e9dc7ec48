#pragma once

#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

// Decodes a PNG of any colour type and depth as RGBA; nullopt with one log line naming
// `source` when the bytes are no PNG, are damaged or cut short, or claim a size past `limits`
// (refused before any room is made for the pixels). With `fitSide` above 0 a picture larger
// than that square comes out scaled to fit it (fittedSize); it is held whole on the way, so it
// must also be within limits.maxPixelsHeld.
std::optional<RgbaImage> decodePng(std::span<const std::uint8_t> bytes, std::string_view source,
                                   const PictureLimits& limits = {}, int fitSide = 0);
// The picture as PNG bytes; empty with a log line when it has no pixels or cannot be encoded.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

} // namespace eng
