/*
 * Tells which of the game's own files, if any, a plain file name would collide with. The name is
 * compared with the store's file names in full, then with the log's and the navigation cache's as
 * prefixes; the first match decides.
 */
#include "platform/DataFolder.h"

#include "platform/nav/Navigation.h"
#include "platform/store/SqliteStore.h"

#include <filesystem>

namespace eng::data_folder {
namespace {

char lower(char c) {
    // Folds A to Z only, whatever the locale; other bytes are compared as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

} // namespace

std::string_view ownFileNamed(std::string_view name) {
    for (const std::filesystem::path& file : progressStoreFiles({})) {
        if (equalsNoCase(name, file.filename().string())) {
            return "the progress store";
        }
    }
    if (startsWithNoCase(name, kLogFile)) {
        return "the log file";
    }
    if (startsWithNoCase(name, Navigation::kCacheFilePrefix)) {
        return "the navigation cache";
    }
    return {};
}

} // namespace eng::data_folder
