#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

// Pixels in rows from the top, four bytes (RGBA) each.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// The longest side a picture may have: what GL textures take on desktops, and a bound on what
// a damaged or hostile header can make us allocate.
constexpr int kMaxPictureSide = 16384;

// Reads a PNG of any colour type as RGBA; nullopt (with a log line) when it cannot or when a
// side is longer than kMaxPictureSide.
std::optional<RgbaImage> readPng(const std::filesystem::path& file);
// Writes RGBA as PNG; false (with a log line) when it cannot.
bool writePng(const std::filesystem::path& file, const RgbaImage& image);

} // namespace eng
