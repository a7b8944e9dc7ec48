#pragma once

// A headless world with the game's full engine and its scene table, before any scene loads, in
// a data folder of the test's own.
#include "app/EngineSystems.h"
#include "core/SharedState.h"
#include "scenes/SceneList.h"
#include "tests/platform/WorldFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

class GameScenes : public WorldTest {
protected:
    GameScenes()
        : dataDir(std::filesystem::temp_directory_path() / ("kolvaran-scenes-" + testName())) {
        std::filesystem::remove_all(dataDir);
        world.services().dataDir = dataDir;
        world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
        world.services().headless = true;
        addEngineSystems(world, /*headless=*/true);
        world.setSceneTable(gameScenes());
    }
    ~GameScenes() override {
        shared_state::resetAll();
        std::filesystem::remove_all(dataDir);
    }

    // Builds the scene and runs its first frames, where every shown component starts and
    // checks its references.
    void open(const std::string& scene) {
        world.loadSceneNow(world.sceneIndex(scene));
        frames(2);
    }

    std::filesystem::path dataDir;

private:
    // Unique per process and test, and a plain file name (a scene's test is "Name/scene").
    static std::string testName() {
        std::string name = std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }
};
