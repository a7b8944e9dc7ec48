// The level scene in a headless world with the game's full engine: how long the scene takes
// to load (city, colliders, navigation mesh from its cache, HUD) and what one frame costs
// with the player walking.
#include "bench/LevelWorld.h"
#include "core/Campaign.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void LevelSceneLoad(benchmark::State& state) {
    LevelWorld level;
    for (auto _ : state) {
        level.world.loadSceneNow(level.world.sceneIndex(campaign::scene::kLevel));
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
