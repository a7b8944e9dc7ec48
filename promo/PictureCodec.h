#pragma once

#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The picture codec the promotion cache uses: any picture the engine's decoder reads in, JPEG
// out at the encoder's default quality (transparency is dropped).
namespace picture_codec {

// nullopt with `error` set when the bytes are not a picture the decoder accepts.
std::optional<eng::RgbaImage> decode(const std::string& bytes, std::string& error);
// Empty when the image cannot be encoded.
std::vector<std::uint8_t> encodeJpeg(const eng::RgbaImage& image);

// Tests put a stand-in in place; a default Codec brings the engine's back.
struct Codec {
    std::function<std::optional<eng::RgbaImage>(const std::string&, std::string&)> decode;
    std::function<std::vector<std::uint8_t>(const eng::RgbaImage&)> encodeJpeg;
};
void replace(Codec codec);

} // namespace picture_codec
