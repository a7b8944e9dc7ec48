/*
 * Loads a whole file into memory, picks the decoder by its leading bytes and returns RGBA pixels.
 * JPEG data is decoded from those bytes, while a PNG is handed over by path and read again by
 * readPng. Each failure logs one line and gives nullopt.
 */
#include "platform/render/PictureFile.h"

#include "platform/Log.h"

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace eng {
namespace {

std::optional<RgbaImage> decodeJpeg(const std::filesystem::path& file,
                                    std::vector<unsigned char>& bytes) {
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    std::optional<RgbaImage> out;
    if (tjDecompressHeader3(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                            &height, &subsampling, &colourspace) == 0 &&
        width > 0 && height > 0) {
        // The size comes from the header alone, so it is checked before the pixel buffer is
        // allocated.
        if (width > kMaxPictureSide || height > kMaxPictureSide) {
            logError("picture " + file.string() + " is too large: " + std::to_string(width) +
                     " x " + std::to_string(height));
            tjDestroy(decoder);
            return std::nullopt;
        }
        RgbaImage image{width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        // The pitch of 0 means tightly packed rows, width * 4 bytes each, as RgbaImage expects.
        // JPEG has no alpha, so the decoder fills it with 255. On failure `out` stays empty and
        // the half-filled image is dropped.
        if (tjDecompress2(decoder, bytes.data(), static_cast<unsigned long>(bytes.size()),
                          image.pixels.data(), width, 0, height, TJPF_RGBA, 0) == 0) {
            out = std::move(image);
        }
    }
    if (!out) {
        // The error text is asked of the decoder, so this must come before tjDestroy.
        logError("picture " + file.string() + " is a damaged JPEG: " + tjGetErrorStr2(decoder));
    }
    tjDestroy(decoder);
    return out;
}

} // namespace

std::optional<RgbaImage> readPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("picture " + file.string() + " cannot be opened");
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The size tests come first so that a short or empty file is never indexed past its end; it
    // falls through to the last error.
    if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' &&
        bytes[3] == 'G') {
        return readPng(file);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return decodeJpeg(file, bytes);
    }
    logError("picture " + file.string() + " is neither PNG nor JPEG");
    return std::nullopt;
}

} // namespace eng
