/*
 * Routes promotion picture decoding and encoding through one replaceable Codec shared by the whole
 * process; a function that is set there takes over, and an unset one falls back to the engine's.
 */
#include "promo/PictureCodec.h"

#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDecoder.h"

namespace picture_codec {

namespace {
Codec& current() {
    static Codec codec;
    return codec;
}

std::optional<eng::RgbaImage> decodeScaled(const std::string& bytes, std::string& error) {
    eng::PictureLimits limits;
    limits.maxPixelsHeld = kMaxPngPixelsHeld;
    auto image =
        eng::decodePicture(std::string_view(bytes), "promotion picture", limits, kPictureSide);
    if (!image) {
        error = "not a picture the decoder reads";
    }
    return image;
}
} // namespace

eng::BytesDecoder decoder() {
    if (current().decode) {
        return current().decode;
    }
    return decodeScaled;
}

std::vector<std::uint8_t> encodeJpeg(const eng::RgbaImage& image) {
    if (current().encodeJpeg) {
        return current().encodeJpeg(image);
    }
    return eng::encodeJpeg(image);
}

void replace(Codec codec) {
    // Both functions are replaced together, so a Codec that sets only decode also brings the
    // engine's encoder back.
    current() = std::move(codec);
}

} // namespace picture_codec
