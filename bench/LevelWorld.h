#pragma once

// The game in a headless world with its full engine, for the benchmarks.
#include "app/EngineSystems.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scenes/SceneList.h"

#include <filesystem>

// A headless world with the game's full engine and its scene table, before any scene loads.
inline void prepareHeadlessGame(eng::World& world) {
    eng::Log::setEcho(false);
    world.services().dataDir = std::filesystem::temp_directory_path() / "kolvaran-bench";
    world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
    world.services().headless = true;
    addEngineSystems(world, /*headless=*/true);
    world.setSceneTable(gameScenes());
}

struct LevelWorld {
    explicit LevelWorld(int levelSelect = 5) {
        prepareHeadlessGame(world);
        LevelSelectionShared::LevelSelect = levelSelect;
        world.loadSceneNow(
            world.sceneIndex(campaign::scene::kLevel)); // builds the navigation cache once
    }
    eng::World world;
};
