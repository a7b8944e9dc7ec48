/*
 * Picks the codec for a block of bytes by its leading signature and passes limits and fit size
 * through unchanged. A codec's own failure is returned as it comes, so a line is logged here only
 * when no codec was chosen.
 */
#include "platform/image/PictureDecoder.h"

#include "platform/Log.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"

#include <algorithm>
#include <array>
#include <string>

namespace eng {

PictureFormat pictureFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::array<std::uint8_t, 3> jpeg{0xFF, 0xD8, 0xFF};
    // The size test comes first so that the comparison never reads past a short or empty span;
    // such input falls through to Unknown.
    if (bytes.size() >= png.size() && std::equal(png.begin(), png.end(), bytes.begin())) {
        return PictureFormat::Png;
    }
    if (bytes.size() >= jpeg.size() && std::equal(jpeg.begin(), jpeg.end(), bytes.begin())) {
        return PictureFormat::Jpeg;
    }
    return PictureFormat::Unknown;
}

std::optional<RgbaImage> decodePicture(std::span<const std::uint8_t> bytes, std::string_view source,
                                       const PictureLimits& limits, int fitSide) {
    switch (pictureFormat(bytes)) {
    case PictureFormat::Png:
        return decodePng(bytes, source, limits, fitSide);
    case PictureFormat::Jpeg:
        return decodeJpeg(bytes, source, limits, fitSide);
    case PictureFormat::Unknown:
        break;
    }
    logError("picture " + std::string(source) +
             (bytes.empty() ? " is empty" : " is neither PNG nor JPEG"));
    return std::nullopt;
}

} // namespace eng
