#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// Pixels in rows from the top, four bytes (RGBA) each.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    // Positive sides and exactly width × height × 4 bytes of pixels.
    bool valid() const {
        return width > 0 && height > 0 &&
               pixels.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

// The longest side a picture may have: what GL textures take on desktops, and a bound on what
// a damaged or hostile header can make us allocate.
constexpr int kMaxPictureSide = 16384;
// The most pixels a decoded picture may have: 4096 × 4096, 64 MB as RGBA. Sides alone would
// allow a whole gigabyte, far past what any picture of the game or its feeds needs.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;

// The most bytes a picture may take as a file or a download: a file past it is refused before
// it is read, a download is cut off there.
constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;

// What a decoder accepts. The defaults are the engine's caps; tighter ones suit pictures from
// outside.
struct PictureLimits {
    int maxSide = kMaxPictureSide;
    std::int64_t maxPixels = kMaxPicturePixels;
    // The most pixels a decoder may hold at once on its way to a picture scaled to fit: a JPEG
    // is decoded at 1/2, 1/4 or 1/8 of its size, a PNG is held whole before it is scaled.
    std::int64_t maxPixelsHeld = kMaxPicturePixels;
};

// Whether a picture of that size may be decoded; when not, logs that `source` is too large.
// Decoders ask before they make room for the pixels.
bool pictureSizeAllowed(std::int64_t width, std::int64_t height, std::string_view source,
                        const PictureLimits& limits);

} // namespace eng
