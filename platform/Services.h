#pragma once

#include "platform/KeyValueStore.h"
#include "platform/Math.h"
#include "platform/image/PictureRegistry.h"
#include "platform/outside/AdService.h"
#include "platform/outside/Settings.h"
#include "platform/outside/UrlOpener.h"
#include "platform/render/Material.h"

#include <filesystem>
#include <memory>

namespace eng {

enum class RuntimePlatform { Desktop, Android };

// The outside services a world reaches: where its data lives, the progress store, which
// platform the game believes it runs on ("on Android only" behaviours follow it), the
// configured addresses, the ad service and the address opener.
struct Services {
    std::filesystem::path dataDir;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    bool headless = false;
    // Read-only game data (sounds, fonts, pictures): the source tree's assets/ folder.
    std::filesystem::path assetsDir;
    // The drawable size in pixels; the window keeps it current, headless runs keep 1280 x 720.
    Vec2 screenSize{1280.0f, 720.0f};
    Settings settings;
    // Pictures decoded in memory that the user interface names like files.
    PictureRegistry pictures;
    // Surfaces by name, whose pictures the renderer paints when it first draws them.
    MaterialLibrary materials;
    std::unique_ptr<AdService> ads = std::make_unique<AdService>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<UrlOpener>(false);
    // Set by the game to end the application; the run stops after the current frame.
    bool quitRequested = false;
};

// $XDG_DATA_HOME/kolvaran, else ~/.local/share/kolvaran, else ./kolvaran-data.
std::filesystem::path defaultDataDir();

} // namespace eng
