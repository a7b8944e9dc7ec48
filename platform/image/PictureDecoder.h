#pragma once

#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace eng {

enum class PictureFormat { Unknown, Png, Jpeg };

// The format the bytes' own signature names; a file's name or a server's content type may lie.
PictureFormat pictureFormat(std::span<const std::uint8_t> bytes);

// Decodes a PNG or a JPEG, told apart by its signature, as RGBA. nullopt with one log line
// naming `source` (a file or an address, for the log only) when the bytes are empty, of another
// kind, damaged, cut short, or claim a size past `limits`. With `fitSide` above 0 a picture
// larger than that square comes out scaled down to fit it; one that fits is decoded as it is.
// Needs no window or GL.
std::optional<RgbaImage> decodePicture(std::span<const std::uint8_t> bytes, std::string_view source,
                                       const PictureLimits& limits = {}, int fitSide = 0);
// The same for bytes held as text (a web response's body).
inline std::optional<RgbaImage> decodePicture(std::string_view bytes, std::string_view source,
                                              const PictureLimits& limits = {}, int fitSide = 0) {
    return decodePicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                         source, limits, fitSide);
}

} // namespace eng
