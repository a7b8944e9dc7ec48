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

// The plain file name of a feed "filename": the part after its last slash or backslash. Any
// such name is stored, whatever it ends in, except those that name no file (nullopt):
// - an empty name, and one beginning with a dot ("." and "..", hidden files, the temporary
//   files that writes go through);
// - a name of one of the game's own files in the data folder (the progress store and the files
//   SQLite keeps beside it, the log and its earlier files, the navigation cache), which no feed
//   may replace;
// - a name longer than kMaxNameBytes;
// - a name that is not UTF-8 or holds a control character (C0 with NUL, DEL, C1) or a
//   character that reorders or breaks the text around it (the bidirectional controls, the line
//   and paragraph separators), so a listing of the folder shows every name as it is.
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
