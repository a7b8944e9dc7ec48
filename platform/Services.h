#pragma once

#include "platform/KeyValueStore.h"

#include <filesystem>
#include <memory>

namespace eng {

enum class RuntimePlatform { Desktop, Android };

// The outside services a world reaches: where its data lives, the settings store, and which
// platform the game believes it runs on ("on Android only" behaviours follow it).
struct Services {
    std::filesystem::path dataDir;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    bool headless = false;
};

// $XDG_DATA_HOME/kolvaran, else ~/.local/share/kolvaran, else ./kolvaran-data.
std::filesystem::path defaultDataDir();

} // namespace eng
