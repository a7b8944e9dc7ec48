#include "app/Game.h"

#include "app/EngineSystems.h"
#include "core/GameSettings.h"
#include "core/PlayerSettings.h"
#include "core/SharedState.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/store/PersistentFolder.h"
#include "platform/store/SqliteStore.h"
#include "scenes/SceneList.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace {

int resolveScene(const eng::World& world, const std::string& scene) {
    if (scene.empty()) {
        return 0;
    }
    int index = -1;
    const char* end = scene.data() + scene.size();
    if (auto [ptr, error] = std::from_chars(scene.data(), end, index);
        error == std::errc() && ptr == end) {
        return index >= 0 && index < static_cast<int>(world.sceneTable().size()) ? index : -1;
    }
    return world.sceneIndex(scene);
}

// The bot's campaign starts from no progress and leaves the player's own untouched: without a
// --data-dir it plays in a new folder of its own under the system's temporary folder.
std::filesystem::path freshDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolvaran-campaign-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("no temporary folder for the campaign's progress");
    }
    return pattern;
}

// The folder as an absolute path, its ".." kept (a link before one leads elsewhere than the
// text says); as given when the working folder cannot be told.
std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute;
}

} // namespace

int prepareWorld(eng::World& world, const Options& options, std::string& error) {
    eng::Services& services = world.services();
    // Absolute from the start: the pictures stored there are later found by their paths, and a
    // relative path would be read as one under the assets folder.
    services.dataDir = absoluteFolder(options.dataDir.value_or(
        options.autoplayCampaign ? freshDataDir() : eng::defaultDataDir()));
    services.platform = options.platform;
    services.headless = options.headless;
    services.assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
    // A page copies its persistent folder out whole after each write of the store: the log,
    // written all the time, stays in the page's memory (its lines are in the console too).
    eng::Log::openFile(
        (eng::persistent_folder::copiedOut() ? std::filesystem::path("/tmp") : services.dataDir) /
        eng::data_folder::kLogFile);
    services.urls = std::make_unique<eng::UrlOpener>(/*launch=*/!options.headless);
    game_settings::applyDefaults(services.settings);
    if (options.settingsFile) {
        services.settings.loadFile(*options.settingsFile);
    }
    for (const auto& [key, value] : options.settings) {
        services.settings.set(key, value);
    }
    services.store = eng::openProgressStore(services.dataDir);
    addEngineSystems(world, options.headless);
    player_settings::applyVolumes(world);
    world.setSceneTable(gameScenes());
    const int first = resolveScene(world, options.scene);
    if (first < 0) {
        error = "no scene '" + options.scene + "' (see docs/scenes.md)";
        return -1;
    }
    for (const auto& [field, value] : options.sets) {
        const shared_state::Field* f = shared_state::find(field);
        if (!f) {
            error = "--set: no shared game state field named '" + field + "'";
            return -1;
        }
        if (!shared_state::assign(*f, value)) {
            error = "--set: '" + value + "' is not a value for " + field;
            return -1;
        }
    }
    for (const auto& [key, value] : options.prefs) {
        world.store().setInt(key, value);
    }
    return first;
}
