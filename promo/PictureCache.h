#pragma once

#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The device cache of promotion pictures: one JPEG file per feed "filename", directly in the
// data folder, never refreshed while it decodes.
namespace picture_cache {

// The longest plain file name that names a file (what Linux and Android file systems take).
constexpr std::size_t kMaxNameBytes = 255;

// The plain file name of a feed "filename": the part after its last slash or backslash. It
// names no file (nullopt) when it is empty, "." or "..", longer than kMaxNameBytes, holds a
// control character or NUL, or does not end in .jpg, .jpeg or .png: the data folder also holds
// the progress store, the log and the navigation cache, and no feed may name those.
std::optional<std::string> plainFileName(std::string_view filename);

// The data folder joined with the plain file name; nullopt when the name names no file.
std::optional<std::filesystem::path> cachePath(const std::filesystem::path& dataDir,
                                               std::string_view filename);

// The stored bytes, or nullopt with `error` saying why when the file cannot be read or is
// larger than a picture may be (eng::kMaxPictureBytes): such a file is refused before a byte
// of it is read.
std::optional<std::string> read(const std::filesystem::path& path, std::string& error);
inline std::optional<std::string> read(const std::filesystem::path& path) {
    std::string ignored;
    return read(path, ignored);
}

// Writes through a temporary file renamed into place, so a crash never leaves half a picture
// and a link planted under the name is replaced, not followed. False (logged) on failure.
bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace picture_cache
