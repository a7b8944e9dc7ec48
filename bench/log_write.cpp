// What a log line costs the frame: a per-frame info line ("Hitting Enemy : False") with the
// log file open, with and without the echo to stderr (run with 2>/dev/null or to a pipe; the
// console shows info lines as with --verbose), a frame's lines that repeat as a group, lines that
// never repeat, and a line that has to be escaped. The in-memory record is cleared between
// batches so it never reaches its cap.
//
// NineMinutesOfALevel plays nine minutes of a level's every-frame lines at 60 frames a second on
// a hand-driven clock and reports the log file's size (fileBytes) and its lines (fileLines).
#include "platform/Log.h"
#include "platform/LogFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

struct LogFile {
    explicit LogFile(bool echo) {
        file = std::filesystem::temp_directory_path() /
               ("kolvaran-log-bench-" + std::to_string(::getpid()) + ".log");
        eng::Log::setEcho(echo);
        eng::Log::setConsoleLevel(eng::LogLevel::Info);
        eng::Log::openFile(file);
    }
    ~LogFile() {
        eng::Log::closeFile();
        eng::Log::setEcho(false);
        eng::Log::setConsoleLevel(eng::LogLevel::Warning);
        eng::Log::setClock({});
        eng::Log::clearLines();
        std::filesystem::remove(file);
        std::filesystem::remove(eng::LogFile::previousOf(file));
    }
    std::filesystem::path file;
};

void run(benchmark::State& state, std::string_view line) {
    long written = 0;
    for (auto _ : state) {
        eng::logInfo(line);
        if (++written == 1'000'000) {
            state.PauseTiming();
            eng::Log::clearLines();
            written = 0;
            state.ResumeTiming();
        }
    }
}

void InfoLineToFile(benchmark::State& state) {
    LogFile file(/*echo=*/false);
    run(state, "Hitting Enemy : False");
}
BENCHMARK(InfoLineToFile);

void InfoLineToFileAndStderr(benchmark::State& state) {
    LogFile file(/*echo=*/true);
    run(state, "Hitting Enemy : False");
}
BENCHMARK(InfoLineToFileAndStderr);

// "Looking at vehicle", a shot's line and "Hitting Enemy : False", every frame.
void FrameOfLinesToFile(benchmark::State& state) {
    LogFile file(/*echo=*/false);
    const char* const frame[] = {"Looking at vehicle", "Hit Source: PlayerCar",
                                 "Hitting Enemy : False"};
    long written = 0;
    for (auto _ : state) {
        eng::logInfo(frame[written % 3]);
        if (++written == 999'999) {
            state.PauseTiming();
            eng::Log::clearLines();
            written = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(FrameOfLinesToFile);

// The worst case: every line different, each one written.
void ChangingLinesToFile(benchmark::State& state) {
    LogFile file(/*echo=*/false);
    const std::string lines[] = {"Hit Source: PlayerCar", "Hit Source: PlayerBike",
                                 "Hit Source: PlayerHeli", "Hit Source: PlayerRobot"};
    long written = 0;
    for (auto _ : state) {
        // Four lines in an order that does not repeat within the 16 lines a group can hold.
        eng::logInfo(lines[(written * 7 + written / 5) % 4] + std::to_string(written % 977));
        if (++written == 1'000'000) {
            state.PauseTiming();
            eng::Log::clearLines();
            written = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(ChangingLinesToFile);

void NineMinutesOfALevel(benchmark::State& state) {
    for (auto _ : state) {
        LogFile file(/*echo=*/false);
        auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
        eng::Log::setClock([&] { return now; });
        for (int frame = 0; frame < 9 * 60 * 60; ++frame) {
            eng::logInfo("Looking at vehicle");
            // One shot in the air for a second, two the next.
            for (int shot = 0; shot < 1 + (frame / 60) % 2; ++shot) {
                eng::logInfo("Hit Source: PlayerCar");
            }
            eng::logInfo("Hitting Enemy : False");
            now += std::chrono::microseconds(16'667);
            eng::Log::flushIfDue();
        }
        eng::Log::closeFile();
        eng::Log::setClock({}); // before `now` is gone
        std::ifstream in(file.file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        state.counters["fileBytes"] = static_cast<double>(text.size());
        state.counters["fileLines"] =
            static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    }
}
BENCHMARK(NineMinutesOfALevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void EscapedLineToFile(benchmark::State& state) {
    LogFile file(/*echo=*/false);
    run(state, "open url: refused: http://a.example/\r\n[info] open url: x \xff");
}
BENCHMARK(EscapedLineToFile);

} // namespace
