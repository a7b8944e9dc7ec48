// The busiest level of the campaign, level 20, headless with the game's full engine and the
// autoplay bot playing it: five enemy robots watching, walking and firing, four enemy cars,
// and the shots of both sides. `Level20Frame` is what one frame costs while the fight goes on
// (target: at most 0.5 ms). The bot's whole campaign against real time is measured by
// tools/soak.sh.
#include "app/AutoplayBot.h"
#include "bench/LevelWorld.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 0.02; // the step the campaign is played at

void Level20Frame(benchmark::State& state) {
    LevelWorld level{20};
    eng::World& world = level.world;
    const auto* bot = world.addSystemFirst<AutoplayBot>();
    // Past the mission statement and the first walk, into the fight.
    for (int k = 0; k < 20 * 50; ++k) {
        world.runFrame(kFrame);
    }
    long frames = 0;
    double enemies = 0.0, shots = 0.0;
    int samples = 0;
    for (auto _ : state) {
        world.runFrame(kFrame);
        if (++frames % 50 == 0) { // counting walks every object: not part of a frame
            state.PauseTiming();
            enemies += double(world.findObjectsWithTag("EnemyRobot").size());
            shots += double(world.findObjectsWithTag("Bullet").size());
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["enemies shown"] = samples ? enemies / samples : 0.0;
    state.counters["shots"] = samples ? shots / samples : 0.0;
    state.counters["game s"] = 20.0 + double(frames) * kFrame;
    if (bot->finished()) {
        state.SkipWithError("the level ended while it was measured: the frames were not a fight");
    }
}
// 30 s of game time from 20 s on: the bot wins level 20 in about two minutes.
BENCHMARK(Level20Frame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

} // namespace
