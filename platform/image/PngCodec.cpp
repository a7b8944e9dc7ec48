/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API, which reports
 * failure by its return value and a message in the png_image. Decoding goes in stages: the header
 * gives the size, the size is checked, and only then is room made for pixels, which are shrunk
 * last if a fit size asks for it. Encoding measures first and writes second.
 */
#include "platform/image/PngCodec.h"

#include "platform/Log.h"
#include "platform/image/PictureScale.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace eng {

std::optional<RgbaImage> decodePng(std::span<const std::uint8_t> bytes, std::string_view source,
                                   const PictureLimits& limits, int fitSide) {
    png_image image;
    // The API expects a cleared struct with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        logError("picture " + std::string(source) + " cannot be read: " + image.message);
        return std::nullopt;
    }
    // libpng cannot scale while it decodes: a picture to be scaled is held whole first.
    const bool scaled =
        fittedSize(static_cast<int>(image.width), static_cast<int>(image.height), fitSide) !=
        PictureSize{static_cast<int>(image.width), static_cast<int>(image.height)};
    PictureLimits held = limits;
    if (scaled) {
        // A picture to be scaled must meet the tighter of the two limits, since its full size is
        // in memory before shrinking.
        held.maxPixels = std::min(limits.maxPixels, limits.maxPixelsHeld);
    }
    if (!pictureSizeAllowed(image.width, image.height, source, held)) {
        // The reader is open from the header on; leaving before the finishing call means freeing
        // it by hand.
        png_image_free(&image);
        return std::nullopt;
    }
    // libpng converts grey, palette and RGB pictures to this format, so four bytes a pixel holds
    // for them all; those without transparency get alpha 255.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      4);
    // Frees the reader on success and on failure alike.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        logError("picture " + std::string(source) + " is damaged: " + image.message);
        return std::nullopt;
    }
    const PictureSize shown = fittedSize(out.width, out.height, fitSide);
    return shrunkTo(std::move(out), shown);
}

std::vector<std::uint8_t> encodePng(const RgbaImage& image) {
    if (!image.valid()) {
        logError("picture not encoded as PNG: it has no pixels");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The first call only measures.
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> out;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
        out.resize(size);
        // `size` goes in as the room available and comes back as the bytes written, to which the
        // vector is trimmed at the end.
        if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0,
                                       nullptr)) {
            // Clearing lets a failed write and a failed measurement meet in the one check below.
            out.clear();
        }
    }
    if (out.empty()) {
        logError(std::string("picture not encoded as PNG: ") + png.message);
        return {};
    }
    out.resize(size);
    return out;
}

} // namespace eng
