// What a state dump costs at the end of a long run: the level-sized object list and a log of
// N lines (5,000,000 is the record's cap), written to a file.
#include "app/StateDump.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void StateDumpWithLogLines(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::Log::clearLines();
    eng::World world;
    for (int i = 0; i < 200; ++i) {
        world.createObject("object" + std::to_string(i));
    }
    world.flushCreation();
    for (long i = 0; i < state.range(0); ++i) {
        eng::logInfo(i % 2 ? "Hitting Enemy : False" : "Looking at robot");
    }
    const auto file = std::filesystem::temp_directory_path() /
                      ("kolvaran-dump-bench-" + std::to_string(::getpid()) + ".json");
    for (auto _ : state) {
        writeStateDump(world, 0, file);
    }
    state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
    eng::Log::clearLines();
}
BENCHMARK(StateDumpWithLogLines)
    ->Arg(1000)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
