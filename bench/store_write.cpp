// The progress store's cost on the frame: one write (a transaction of its own), one read, and
// opening the store at launch. The store lives in the system's temporary folder, which must be on
// a real disk for the flush-per-commit figure to mean anything.
#include "platform/Log.h"
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using eng::SqliteStore;

namespace {

const char* const kGameKeys[] = {"InitialState", "CashPref",    "LevelOpen",  "MissionOpen",
                                 "Player1Buy",   "Player2Buy",  "Player3Buy", "Gun4",
                                 "Gun5",         "TankSelected"};

class ScratchFolder {
public:
    ScratchFolder()
        : dir_(fs::temp_directory_path() / ("kolvaran-bench-store-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScratchFolder() { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / "progress.db"; }

private:
    fs::path dir_;
};

std::unique_ptr<SqliteStore> gameStore(const fs::path& file, SqliteStore::Sync sync) {
    auto store = SqliteStore::open(file, sync);
    for (int i = 0; const char* key : kGameKeys) {
        store->setInt(key, ++i);
    }
    return store;
}

// Each write timed on its own: the median, the 99th percentile and the slowest single write (what
// one frame could see) as counters, beside the framework's mean. Reading the clock around each
// write adds well under a microsecond.
class Latencies {
public:
    Latencies() { micros_.reserve(1 << 20); }
    template <class Write> void time(Write&& write) {
        const auto start = std::chrono::steady_clock::now();
        write();
        const auto end = std::chrono::steady_clock::now();
        micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    void report(benchmark::State& state) {
        std::sort(micros_.begin(), micros_.end());
        state.counters["p50_us"] = micros_[micros_.size() / 2];
        state.counters["p99_us"] = micros_[micros_.size() * 99 / 100];
        state.counters["max_us"] = micros_.back();
    }

private:
    std::vector<double> micros_;
};

void writeLoop(benchmark::State& state, SqliteStore::Sync sync) {
    eng::Log::setEcho(false);
    ScratchFolder folder;
    auto store = gameStore(folder.file(), sync);
    int value = 0;
    Latencies latencies;
    for (auto _ : state) {
        latencies.time([&] { store->setInt("CashPref", ++value); });
    }
    latencies.report(state);
    state.counters["checkpoints"] = store->checkpoints();
}

// Writes as fast as they go: the worst a frame could meet.
void BM_StoreWrite_WalNormal(benchmark::State& state) {
    writeLoop(state, SqliteStore::Sync::Normal);
}
BENCHMARK(BM_StoreWrite_WalNormal)->Unit(benchmark::kMicrosecond);

void BM_StoreWrite_WalFull(benchmark::State& state) {
    writeLoop(state, SqliteStore::Sync::Full);
}
BENCHMARK(BM_StoreWrite_WalFull)->Unit(benchmark::kMicrosecond);

// Writes with pauses between them, nearer to a game's few per second; long enough for the log
// to be checkpointed several times meanwhile.
void BM_StoreWrite_WalNormalSparse(benchmark::State& state) {
    eng::Log::setEcho(false);
    ScratchFolder folder;
    auto store = gameStore(folder.file(), SqliteStore::Sync::Normal);
    int value = 0;
    Latencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        ::usleep(500);
        state.ResumeTiming();
        latencies.time([&] { store->setInt("CashPref", ++value); });
    }
    latencies.report(state);
    state.counters["checkpoints"] = store->checkpoints();
}
BENCHMARK(BM_StoreWrite_WalNormalSparse)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_StoreRead(benchmark::State& state) {
    eng::Log::setEcho(false);
    ScratchFolder folder;
    auto store = gameStore(folder.file(), SqliteStore::Sync::Normal);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(kGameKeys[i++ % 10], 0));
    }
}
BENCHMARK(BM_StoreRead);

void BM_StoreOpenAndClose(benchmark::State& state) {
    eng::Log::setEcho(false);
    ScratchFolder folder;
    gameStore(folder.file(), SqliteStore::Sync::Normal).reset();
    for (auto _ : state) {
        auto store = SqliteStore::open(folder.file());
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_StoreOpenAndClose)->Unit(benchmark::kMicrosecond);

} // namespace
