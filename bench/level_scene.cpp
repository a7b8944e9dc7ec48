// The level scene in a headless world with the game's full engine: how long the scene takes
// to load (city, colliders, navigation mesh from its cache, HUD) and what one frame costs
// with the player walking.
#include "app/EngineSystems.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "scenes/SceneList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

struct LevelWorld {
    LevelWorld() {
        eng::Log::setEcho(false);
        world.services().dataDir = std::filesystem::temp_directory_path() / "kolvaran-bench";
        world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
        world.services().headless = true;
        addEngineSystems(world, /*headless=*/true);
        world.setSceneTable(gameScenes());
        LevelSelectionShared::LevelSelect = 5;
        world.loadSceneNow(world.sceneIndex("levels")); // builds the navigation cache once
    }
    eng::World world;
};

void LevelSceneLoad(benchmark::State& state) {
    LevelWorld level;
    for (auto _ : state) {
        level.world.loadSceneNow(level.world.sceneIndex("levels"));
        level.world.runFrame(1.0 / 60.0);
    }
}
BENCHMARK(LevelSceneLoad)->Unit(benchmark::kMillisecond);

void LevelFrameWalking(benchmark::State& state) {
    LevelWorld level;
    eng::World& world = level.world;
    world.runFrame(1.0 / 60.0);
    world.find("btn_Play")->getComponent<eng::Button>()->press();
    world.runFrame(1.0 / 60.0);
    auto* joystick = world.find("LeftJoyStick")->getComponent<eng::Joystick>();
    float turn = 0.0f;
    for (auto _ : state) {
        turn += 0.01f;
        joystick->move({std::sin(turn), std::cos(turn)}); // walking in wide circles
        world.runFrame(1.0 / 60.0);
    }
}
BENCHMARK(LevelFrameWalking)->Unit(benchmark::kMicrosecond);

} // namespace
