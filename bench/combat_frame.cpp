// The level in combat, headless with the game's full engine: five enemy robots and four enemy
// cars on patrol and the player's robot firing its best gun without pause (about 50 shots in
// the air). `CombatFrame` is what one frame costs (target: at most 0.4 ms);
// `CombatPhysicsAndNavigationOnly` steps the same world with Bullet and Detour alone, the floor
// under any frame, so the two together give the ratio (target: at most 1.5).
#include "bench/CombatWorld.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = kCombatFrame;

void CombatFrame(benchmark::State& state) {
    CombatWorld level;
    double shots = 0.0;
    int samples = 0;
    for (auto _ : state) {
        level.frame();
        if (level.frames % 30 == 0) { // counting walks every object: not part of a frame
            state.PauseTiming();
            shots += level.shotsInTheAir();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["shots"] = samples ? shots / samples : 0.0;
    state.counters["cars"] = double(level.world.findObjectsWithTag("EnemyCar").size());
}
BENCHMARK(CombatFrame)->Unit(benchmark::kMicrosecond);

// The same world, stepped as a frame steps it but by the physics and navigation alone: a
// physics step whenever a frame owes one (five frames in six at 60 a second) and the crowd.
void CombatPhysicsAndNavigationOnly(benchmark::State& state) {
    CombatWorld level;
    eng::World& world = level.world;
    eng::PhysicsWorld& physics = eng::PhysicsWorld::of(world);
    eng::Navigation* navigation = world.system<eng::Navigation>();
    double owed = 0.0;
    for (auto _ : state) {
        owed += kFrame;
        while (owed >= 0.02) {
            owed -= 0.02;
            physics.fixedStep(world, 0.02f);
        }
        navigation->afterUpdate(world, static_cast<float>(kFrame));
    }
    state.counters["shots"] = double(level.shotsInTheAir());
}
BENCHMARK(CombatPhysicsAndNavigationOnly)->Unit(benchmark::kMicrosecond);

} // namespace
