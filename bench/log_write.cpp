// What a log line costs the frame: a per-frame info line ("Hitting Enemy : False") with the
// log file open, with and without the echo to stderr (run with 2>/dev/null or to a pipe), and a
// line that has to be escaped. The in-memory record is cleared between batches so it never
// reaches its cap.
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct LogFile {
    explicit LogFile(bool echo) {
        file = std::filesystem::temp_directory_path() /
               ("kolvaran-log-bench-" + std::to_string(::getpid()) + ".log");
        eng::Log::setEcho(echo);
        eng::Log::openFile(file);
    }
    ~LogFile() {
        eng::Log::closeFile();
        eng::Log::setEcho(false);
        eng::Log::clearLines();
        std::filesystem::remove(file);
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

void EscapedLineToFile(benchmark::State& state) {
    LogFile file(/*echo=*/false);
    run(state, "open url: refused: http://a.example/\r\n[info] open url: x \xff");
}
BENCHMARK(EscapedLineToFile);

} // namespace
