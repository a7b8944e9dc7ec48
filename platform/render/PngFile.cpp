/*
 * Reads and writes RGBA pictures through libpng's simplified API, which converts other colour
 * types and reports failure by return value and message. Reading has two stages: the header gives
 * the size, then the pixels are decoded into a buffer made to fit.
 */
#include "platform/render/PngFile.h"

#include "platform/Log.h"

#include <png.h>

#include <cstring>
#include <string>

namespace eng {

std::optional<RgbaImage> readPng(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        logError("picture " + file.string() + " cannot be read: " + image.message);
        return std::nullopt;
    }
    // Checked between the stages, before anything is allocated for pixels: at the limit, 16384 x
    // 16384 x 4 bytes is already 1 GiB. Leaving here must free what the first stage holds.
    if (image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        logError("picture " + file.string() + " is too large: " + std::to_string(image.width) +
                 " x " + std::to_string(image.height));
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format, so that is set first; 2 x 3 pixels in RGBA take 24
    // bytes.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        logError("picture " + file.string() + " is damaged: " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    // libpng gets only a pointer and trusts the width and height, so a shorter buffer would be
    // read past its end. The empty image readPixels returns without a GPU stops here too.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        logError("screenshot " + file.string() + " not written: the picture has no pixels");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        logError("screenshot " + file.string() + " not written: " + png.message);
        return false;
    }
    return true;
}

} // namespace eng
