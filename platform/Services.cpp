/*
 * Picks the folder for lasting data by trying candidates in a fixed order; it only builds a path.
 */
#include "platform/Services.h"

#include "platform/store/PersistentFolder.h"

#include <cstdlib>

namespace eng {

std::filesystem::path defaultDataDir() {
    if (persistent_folder::copiedOut()) {
        return persistent_folder::kBrowserFolder; // a page's only lasting folder
    }
    // An empty variable counts as unset, or the path would become relative.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "kolvaran";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "kolvaran";
    }
    return std::filesystem::current_path() / "kolvaran-data";
}

} // namespace eng
