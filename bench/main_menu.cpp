// The main menu: opening it with every promotion picture already in the device cache, a
// rebuild of the more-games strip from the pictures in memory, and one headless frame of the
// menu with the strip scrolling.
#include "app/EngineSystems.h"
#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"
#include "promo/JSON_D.h"
#include "promo/JSON_Interstitials.h"
#include "scenes/SceneList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path dataDir() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("kolvaran-bench-menu-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::unique_ptr<eng::World> gameWorld() {
    auto world = std::make_unique<eng::World>();
    eng::Services& services = world->services();
    services.dataDir = dataDir();
    services.headless = true;
    services.assetsDir = fs::path(KOLVARAN_SOURCE_DIR) / "assets";
    game_settings::applyDefaults(services.settings);
    addEngineSystems(*world, /*headless=*/true);
    world->setSceneTable(gameScenes());
    return world;
}

bool menuComplete(const eng::World& world) {
    const JSON_D* strip = world.findObjectOfType<JSON_D>();
    return strip && strip->initialized && JSON_InterstitialsShared::initializedInterstitials &&
           JSON_InterstitialsShared::exitInterstitialinitialized;
}

// A first start of a run: the menu opens and every strip and panel button is bound.
int openMenu(eng::World& world) {
    shared_state::resetAll();
    world.loadSceneNow(0);
    int frames = 0;
    while (!menuComplete(world) && frames < 600) {
        world.runFrame(1.0 / 60.0);
        ++frames;
    }
    return frames;
}

// From a fresh world to a complete menu, the pictures read from the device cache (a first
// run outside the timing stores them).
void MainMenuLoadFromTheDeviceCache(benchmark::State& state) {
    eng::Log::setEcho(false);
    openMenu(*gameWorld());
    int frames = 0;
    for (auto _ : state) {
        auto world = gameWorld();
        frames = openMenu(*world);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(MainMenuLoadFromTheDeviceCache)->Unit(benchmark::kMillisecond);

// A later visit's build of the strip: six buttons from the pictures in memory, within the call.
void StripRebuildFromMemory(benchmark::State& state) {
    eng::Log::setEcho(false);
    auto world = gameWorld();
    openMenu(*world);
    JSON_D* strip = world->findObjectOfType<JSON_D>();
    eng::GameObject* content = strip->parent.get();
    for (auto _ : state) {
        strip->initialized = false;
        strip->ShowAdIcons();
        state.PauseTiming();
        if (!strip->initialized) {
            state.SkipWithError("the strip did not build at once");
        }
        for (eng::GameObject* button : content->children()) {
            world->destroy(button);
        }
        strip->someClass.clear();
        world->runFrame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(StripRebuildFromMemory)->Unit(benchmark::kMicrosecond);

// One headless frame of the complete menu: the strip and the interstitial list scroll, the
// overlay has gone, the robot turns.
void MenuFrameWithTheStripScrolling(benchmark::State& state) {
    eng::Log::setEcho(false);
    auto world = gameWorld();
    openMenu(*world);
    for (int i = 0; i < 60; ++i) {
        world->runFrame(1.0 / 60.0); // past the first-load bar
    }
    for (auto _ : state) {
        world->runFrame(1.0 / 60.0);
    }
}
BENCHMARK(MenuFrameWithTheStripScrolling)->Unit(benchmark::kMicrosecond);

} // namespace
