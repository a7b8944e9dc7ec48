#include "promo/PictureCache.h"

#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <fstream>
#include <system_error>

namespace picture_cache {

namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i]) {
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
    if (plain.empty() || plain == "." || plain == ".." || plain.size() > kMaxNameBytes) {
        return std::nullopt;
    }
    for (const char c : plain) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return std::nullopt;
        }
    }
    if (!endsWithNoCase(plain, ".jpg") && !endsWithNoCase(plain, ".jpeg") &&
        !endsWithNoCase(plain, ".png")) {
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
