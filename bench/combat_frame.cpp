// The level in combat, headless with the game's full engine: five enemy robots and four enemy
// cars on patrol and the player's robot firing its best gun without pause (about 50 shots in
// the air). `CombatFrame` is what one frame costs (target: at most 0.4 ms). Against what floor:
//   - `librariesInFrame`: the part of that frame spent inside Bullet's simulation steps and
//     Detour's crowd updates, timed in the frame itself; `frameOverLibraries` is the frame
//     over it (target: at most 1.5);
//   - `CombatPhysicsAndNavigationOnly` steps a copy of the world with Bullet and Detour alone.
//     Without the game that world soon differs: the patrols arrive and stand, and the shots
//     fly on into the open instead of meeting walls, so its steps cost less than the frame's.
#include "bench/CombatWorld.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kFrame = kCombatFrame;

void CombatFrame(benchmark::State& state) {
    CombatWorld level;
    eng::LibraryTimer& bullet = eng::PhysicsWorld::of(level.world).bulletTime();
    eng::LibraryTimer& detour = level.world.system<eng::Navigation>()->detourTime();
    bullet.setOn(true);
    detour.setOn(true);
    const double librariesBefore = bullet.seconds() + detour.seconds();
    double frameSeconds = 0.0;
    double shots = 0.0;
    int samples = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.frame();
        frameSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (level.frames % 30 == 0) { // counting walks every object: not part of a frame
            state.PauseTiming();
            shots += level.shotsInTheAir();
            ++samples;
            state.ResumeTiming();
        }
    }
    const double libraries = bullet.seconds() + detour.seconds() - librariesBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["librariesInFrame"] = libraries / frames; // seconds, shown in µs below
    state.counters["frameOverLibraries"] = libraries > 0.0 ? frameSeconds / libraries : 0.0;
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
