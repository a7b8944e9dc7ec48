#include "platform/image/JpegCodec.h"

#include "platform/Log.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <string>

namespace eng {
namespace {

struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

struct TjFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

} // namespace

std::optional<RgbaImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string_view source,
                                    const PictureLimits& limits) {
    const TjHandle decoder(tjInitDecompress());
    if (!decoder) {
        logError("picture " + std::string(source) + " not decoded: " + tjGetErrorStr2(nullptr));
        return std::nullopt;
    }
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), size, &width, &height, &subsampling,
                            &colourspace) != 0) {
        logError("picture " + std::string(source) +
                 " is a damaged JPEG: " + tjGetErrorStr2(decoder.get()));
        return std::nullopt;
    }
    // Bytes that end before the frame header pass as the header of a 0 x 0 picture.
    if (width <= 0 || height <= 0) {
        logError("picture " + std::string(source) + " is a damaged JPEG: it has no frame");
        return std::nullopt;
    }
    if (!pictureSizeAllowed(width, height, source, limits)) {
        return std::nullopt;
    }
    RgbaImage image{width, height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height) * 4)};
    // A picture cut short only warns in libjpeg (the rest is grey); that counts as damaged here.
    // Progressive pictures with hundreds of scans can take minutes to decode: refused too.
    if (tjDecompress2(decoder.get(), bytes.data(), size, image.pixels.data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_LIMITSCANS) != 0) {
        logError("picture " + std::string(source) +
                 " is a damaged JPEG: " + tjGetErrorStr2(decoder.get()));
        return std::nullopt;
    }
    return image;
}

std::vector<std::uint8_t> encodeJpeg(const RgbaImage& image, const JpegOptions& options) {
    if (!image.valid()) {
        logError("picture not encoded as JPEG: it has no pixels");
        return {};
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) *
                                  static_cast<std::size_t>(image.height) * 3);
    for (std::size_t from = 0, to = 0; from < image.pixels.size(); from += 4, to += 3) {
        const unsigned alpha = image.pixels[from + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[to + c] = static_cast<std::uint8_t>(
                (image.pixels[from + c] * alpha + options.background[c] * (255 - alpha) + 127) /
                255);
        }
    }
    const TjHandle encoder(tjInitCompress());
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool encoded = encoder && tjCompress2(encoder.get(), rgb.data(), image.width, 0,
                                                image.height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                                                std::clamp(options.quality, 1, 100), 0) == 0;
    const std::unique_ptr<unsigned char, TjFree> owned(jpeg);
    if (!encoded) {
        logError(std::string("picture not encoded as JPEG: ") + tjGetErrorStr2(encoder.get()));
        return {};
    }
    return {jpeg, jpeg + size};
}

} // namespace eng
