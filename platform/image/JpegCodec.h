#pragma once

#include "platform/image/RgbaImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

// libjpeg's own default, the quality pictures are stored at unless a caller asks otherwise.
constexpr int kDefaultJpegQuality = 75;

struct JpegOptions {
    int quality = kDefaultJpegQuality; // 1 … 100
    // JPEG has no transparency: see-through pixels are laid over this colour (RGB).
    std::array<std::uint8_t, 3> background{255, 255, 255};
};

// Decodes a baseline or progressive JPEG as RGBA (alpha 255); nullopt with one log line naming
// `source` when the bytes are no JPEG, are damaged or cut short, or claim a size past `limits`
// (refused before any room is made for the pixels). With `fitSide` above 0 a picture larger
// than that square comes out scaled to fit it (fittedSize): decoded at a fraction of its size
// first, so it never needs the memory of its full size.
std::optional<RgbaImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string_view source,
                                    const PictureLimits& limits = {}, int fitSide = 0);
// The picture as JPEG bytes, its alpha flattened over the background; empty with a log line
// when it has no pixels or cannot be encoded.
std::vector<std::uint8_t> encodeJpeg(const RgbaImage& image, const JpegOptions& options = {});

} // namespace eng
