#include "promo/PictureCache.h"

#include "platform/DataFolder.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"
#include "platform/PrintableText.h"

#include <fstream>
#include <system_error>

namespace picture_cache {

namespace {

// Characters that change how the text around them is shown: the bidirectional controls (the
// Arabic letter mark, the left-to-right and right-to-left marks, the embeddings and overrides,
// the isolates) and the line and paragraph separators, as UTF-8.
constexpr std::string_view kReorderingCharacters[] = {
    "\u061C", "\u200E", "\u200F", "\u2028", "\u2029", "\u202A", "\u202B",
    "\u202C", "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069",
};

bool showsAsItIs(std::string_view name) {
    // Valid UTF-8 with no C0, DEL or C1 control; in valid UTF-8 a character's bytes are never
    // found inside another's, so a plain search finds the reordering ones.
    if (!eng::isPrintable(name)) {
        return false;
    }
    for (const std::string_view character : kReorderingCharacters) {
        if (name.find(character) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> plainFileName(std::string_view filename) {
    const std::size_t separator = filename.find_last_of("/\\");
    const std::string_view plain =
        separator == std::string_view::npos ? filename : filename.substr(separator + 1);
    if (plain.empty() || plain.front() == '.' || plain.size() > kMaxNameBytes ||
        !eng::data_folder::ownFileNamed(plain).empty() || !showsAsItIs(plain)) {
        return std::nullopt;
    }
    return std::string(plain);
}

std::optional<std::filesystem::path> cachePath(const std::filesystem::path& dataDir,
                                               std::string_view filename) {
    const auto plain = plainFileName(filename);
    if (!plain) {
        return std::nullopt;
    }
    return dataDir / *plain;
}

std::optional<std::string> read(const std::filesystem::path& path, std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        error = "it is not a file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = "its size cannot be read";
        return std::nullopt;
    }
    if (size > eng::kMaxPictureBytes) {
        error = "it is larger than " + std::to_string(eng::kMaxPictureBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    return bytes;
}

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (!eng::writeFileAtomically(path, bytes, error)) {
        eng::logWarning("promotion picture cannot be stored: " + path.string() + " (" + error +
                        ")");
        return false;
    }
    return true;
}

} // namespace picture_cache
