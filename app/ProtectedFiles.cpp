#include "app/ProtectedFiles.h"

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/store/SqliteStore.h"

#include <vector>

namespace {

namespace fs = std::filesystem;

// Where a path leads once its links are followed, also when the file at its end does not exist
// yet (a link to a store's log that SQLite has not made).
fs::path resolved(fs::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
        const fs::path link = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : canonical;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        const bool same = fs::equivalent(a, b, error);
        if (!error) {
            return same;
        }
    }
    return resolved(a) == resolved(b);
}

} // namespace

std::string protectedFileAt(const eng::Services& services, const fs::path& target) {
    std::vector<std::pair<fs::path, std::string>> guarded;
    for (const fs::path& file : eng::progressStoreFiles(services.dataDir)) {
        guarded.emplace_back(file, "the progress store " + file.string());
    }
    if (!eng::Log::file().empty()) {
        guarded.emplace_back(eng::Log::file(), "the log file " + eng::Log::file().string());
        guarded.emplace_back(eng::Log::previousFile(),
                             "the previous log file " + eng::Log::previousFile().string());
    }
    for (const auto& [file, what] : guarded) {
        if (sameFile(target, file)) {
            return what;
        }
    }
    // The rest of the game's own files, by their names in the data folder (the log's earlier
    // files, the navigation cache), also before they exist.
    const fs::path where = resolved(target);
    if (where.parent_path() == resolved(services.dataDir)) {
        const std::string_view what = eng::data_folder::ownFileNamed(where.filename().string());
        if (!what.empty()) {
            return std::string(what) + " " + where.string();
        }
    }
    return {};
}
