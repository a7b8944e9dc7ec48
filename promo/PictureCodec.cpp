#include "promo/PictureCodec.h"

namespace picture_codec {

namespace {
Codec& current() {
    static Codec codec;
    return codec;
}
} // namespace

std::optional<eng::RgbaImage> decode(const std::string& bytes, std::string& error) {
    if (current().decode) {
        return current().decode(bytes, error);
    }
    error = "no picture decoder";
    return std::nullopt;
}

std::vector<std::uint8_t> encodeJpeg(const eng::RgbaImage& image) {
    if (current().encodeJpeg) {
        return current().encodeJpeg(image);
    }
    return {};
}

void replace(Codec codec) {
    current() = std::move(codec);
}

} // namespace picture_codec
