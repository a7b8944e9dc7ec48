/*
 * Converts between JPEG bytes and RGBA pixels through TurboJPEG. Decoding reads the header, checks
 * the size limits, lets the library shrink as far as it can and leaves the rest to shrunkTo.
 * Encoding flattens transparency onto a background colour first, as JPEG has no alpha. Failures
 * are logged and come back as an empty result, and handles and library buffers are freed on each
 * way out.
 */
#include "platform/image/JpegCodec.h"

#include "platform/Log.h"
#include "platform/image/PictureScale.h"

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

// The compressor's output buffer comes from TurboJPEG's own allocator and has to go back through
// tjFree.
struct TjFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// The smallest size libjpeg can decode the picture at that is still at least `wanted` on both
// sides: the decoder then does most of the shrinking, and holds only that many pixels.
PictureSize decodedSize(int width, int height, PictureSize wanted) {
    int factors = 0;
    const tjscalingfactor* all = tjGetScalingFactors(&factors);
    // Full size is the fallback when no smaller factor fits.
    PictureSize best{width, height};
    for (int i = 0; all != nullptr && i < factors; ++i) {
        const tjscalingfactor f = all[i];
        if (f.num > f.denom) {
            continue;
        }
        // For 4000 x 3000 with 1000 x 750 wanted, 1/4 fits exactly, while 1/8 gives 500 x 375 and
        // is passed over. Areas are compared in 64 bits because the product of two int sides can
        // overflow.
        const PictureSize scaled{TJSCALED(width, f), TJSCALED(height, f)};
        if (scaled.width >= wanted.width && scaled.height >= wanted.height &&
            std::int64_t{scaled.width} * scaled.height < std::int64_t{best.width} * best.height) {
            best = scaled;
        }
    }
    return best;
}

} // namespace

// The header is read and both limits are tested before pixel memory is allocated, so a huge
// announced size costs no memory here.
std::optional<RgbaImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string_view source,
                                    const PictureLimits& limits, int fitSide) {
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
    const PictureSize shown = fittedSize(width, height, fitSide);
    const PictureSize decoded = decodedSize(width, height, shown);
    // This limit applies to the pixels decoded, not to the picture's full size: 4000 x 3000
    // decoded at 1/4 counts as 750,000 pixels instead of 12,000,000.
    if (std::int64_t{decoded.width} * decoded.height > limits.maxPixelsHeld) {
        logError("picture " + std::string(source) + " is too large: " + std::to_string(width) +
                 " x " + std::to_string(height));
        return std::nullopt;
    }
    RgbaImage image{decoded.width, decoded.height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(decoded.width) *
                                              static_cast<std::size_t>(decoded.height) * 4)};
    // A picture cut short only warns in libjpeg (the rest is grey); that counts as damaged here.
    // Progressive pictures with hundreds of scans can take minutes to decode: refused too.
    if (tjDecompress2(decoder.get(), bytes.data(), size, image.pixels.data(), decoded.width, 0,
                      decoded.height, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0) {
        logError("picture " + std::string(source) +
                 " is a damaged JPEG: " + tjGetErrorStr2(decoder.get()));
        return std::nullopt;
    }
    // The library offers only fixed factors, so the decoded picture may still be larger than the
    // size to show.
    return shrunkTo(std::move(image), shown);
}

std::vector<std::uint8_t> encodeJpeg(const RgbaImage& image, const JpegOptions& options) {
    if (!image.valid()) {
        logError("picture not encoded as JPEG: it has no pixels");
        return {};
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) *
                                  static_cast<std::size_t>(image.height) * 3);
    // Reads four bytes and writes three per pixel, so the pixel data must hold exactly width x
    // height x 4 bytes or the output would be overrun.
    for (std::size_t from = 0, to = 0; from < image.pixels.size(); from += 4, to += 3) {
        const unsigned alpha = image.pixels[from + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Mixes by alpha, and the added 127 rounds to the nearest value. A channel of 200 at
            // alpha 128 over 255 gives (25600 + 32385 + 127) / 255 = 227.
            rgb[to + c] = static_cast<std::uint8_t>(
                (image.pixels[from + c] * alpha + options.background[c] * (255 - alpha) + 127) /
                255);
        }
    }
    const TjHandle encoder(tjInitCompress());
    // A null buffer with size 0 tells TurboJPEG to allocate the output itself.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool encoded = encoder && tjCompress2(encoder.get(), rgb.data(), image.width, 0,
                                                image.height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                                                std::clamp(options.quality, 1, 100), 0) == 0;
    // Takes ownership before the result is tested, so a buffer left by a failed encode is freed
    // too.
    const std::unique_ptr<unsigned char, TjFree> owned(jpeg);
    if (!encoded) {
        logError(std::string("picture not encoded as JPEG: ") + tjGetErrorStr2(encoder.get()));
        return {};
    }
    // Copies the bytes into the returned vector before the library's buffer is released.
    return {jpeg, jpeg + size};
}

} // namespace eng
