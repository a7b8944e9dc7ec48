// The front-end scenes in a headless world with the game's full engine: how long each takes to
// load and run its first frame (target: at most 50 ms each), and what the gun screen costs a
// frame with its pointer ray cast (target: at most 0.1 ms for the screen's own work).
#include "bench/LevelWorld.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "frontend/GunSelection.h"
#include "platform/World.h"
#include "platform/render/Camera.h"

#include <benchmark/benchmark.h>

namespace {

struct FrontEndWorld {
    FrontEndWorld() {
        prepareHeadlessGame(world);
        MissionSelectionShared::MissionSelect = 2;
    }
    eng::World world;
};

void SceneLoad(benchmark::State& state, const char* scene) {
    FrontEndWorld front;
    const int index = front.world.sceneIndex(scene);
    front.world.loadSceneNow(index); // sounds and fonts load once, as in a run
    for (auto _ : state) {
        front.world.loadSceneNow(index);
        front.world.runFrame(1.0 / 60.0);
    }
}
BENCHMARK_CAPTURE(SceneLoad, robot, "PlayerSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, gun, "GunSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, mission, "levelSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, level, "LevelSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, story1, "story1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, story4, "story4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, brief6, "brief6")->Unit(benchmark::kMillisecond);

// The pointer sweeping across the guns, so the ray hits and misses.
eng::Vec2 sweep(int step, eng::Vec2 screen) {
    return {screen.x * float(step % 97) / 97.0f, screen.y * 0.5f};
}

void GunScreenOwnWork(benchmark::State& state) {
    FrontEndWorld front;
    eng::World& world = front.world;
    world.loadSceneNow(world.sceneIndex(campaign::scene::kGunScreen));
    world.runFrame(1.0 / 60.0);
    auto* screen = world.findObjectOfType<GunSelection>();
    int step = 0;
    for (auto _ : state) {
        world.input().pointerEvent(
            {0, sweep(++step, world.services().screenSize), eng::PointerPhase::Move});
        screen->update();
        benchmark::DoNotOptimize(screen->lastHit.get());
    }
}
BENCHMARK(GunScreenOwnWork)->Unit(benchmark::kMicrosecond);

void GunScreenFrame(benchmark::State& state) {
    FrontEndWorld front;
    eng::World& world = front.world;
    world.loadSceneNow(world.sceneIndex(campaign::scene::kGunScreen));
    world.runFrame(1.0 / 60.0);
    int step = 0;
    for (auto _ : state) {
        world.input().pointerEvent(
            {0, sweep(++step, world.services().screenSize), eng::PointerPhase::Move});
        world.runFrame(1.0 / 60.0);
    }
}
BENCHMARK(GunScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
