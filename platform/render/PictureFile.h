#pragma once

#include "platform/render/PngFile.h"

#include <filesystem>
#include <optional>

namespace eng {

// Reads a PNG or a JPEG (told apart by their first bytes, not the name) as RGBA; nullopt with
// a log line when the file is missing, of another kind or damaged.
std::optional<RgbaImage> readPicture(const std::filesystem::path& file);

} // namespace eng
