#pragma once

#include "platform/image/PictureWorker.h"
#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The picture codec the promotion cache uses: any picture the engine's decoder reads in, JPEG
// out at the encoder's default quality (transparency is dropped).
namespace picture_codec {

// The square a promotion picture is kept within. The largest button that shows one is the
// interstitial panel's, 260 × 190, and the bundled pictures are 256 × 256: a larger picture is
// scaled down to this on decoding, so a 4096 × 4096 one takes 256 kB in place of 64 MB.
constexpr int kPictureSide = 256;
// A PNG is held whole before it is scaled; past this many pixels (16 MB as RGBA) it is refused.
constexpr std::int64_t kMaxPngPixelsHeld = std::int64_t{2048} * 2048;

// The decoder as it stands now, for the worker thread: nullopt with `error` set when the bytes
// are not a picture it accepts. A copy, so that a stand-in put in place later does not change
// a decode already on its way.
eng::BytesDecoder decoder();
// Empty when the image cannot be encoded.
std::vector<std::uint8_t> encodeJpeg(const eng::RgbaImage& image);

// Tests put a stand-in in place; a default Codec brings the engine's back.
struct Codec {
    std::function<std::optional<eng::RgbaImage>(const std::string&, std::string&)> decode;
    std::function<std::vector<std::uint8_t>(const eng::RgbaImage&)> encodeJpeg;
};
void replace(Codec codec);

} // namespace picture_codec
