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

// Reads a PNG of any colour type as RGBA; nullopt (with a log line) when it cannot.
std::optional<RgbaImage> readPng(const std::filesystem::path& file);
// Writes RGBA as PNG; false (with a log line) when it cannot.
bool writePng(const std::filesystem::path& file, const RgbaImage& image);

} // namespace eng
