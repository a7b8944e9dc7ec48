#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>

namespace eng {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    std::ofstream file;
    std::vector<std::string> lines;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

constexpr std::size_t kKeptLines = 20000;

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (level < s.minimum) {
        return;
    }
    // Some lines repeat every frame ("Hitting Enemy : False"); the in-memory record keeps the
    // most recent ones so a long session does not grow without bound.
    if (s.lines.size() >= kKeptLines * 2) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(kKeptLines));
    }
    s.lines.emplace_back(line);
    if (s.echo) {
        std::cerr << "[" << levelName(level) << "] " << line << '\n';
    }
    if (s.file.is_open()) {
        s.file << "[" << levelName(level) << "] " << line << '\n';
        // Flushed per line: the log is what explains a crash, so it must not die in a buffer.
        s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) {
        sink(level, line);
    }
}

void Log::openFile(const std::filesystem::path& file) {
    LogState& s = state();
    s.file.close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        std::cerr << "[warning] cannot open the log file " << file << ", logging to stderr only\n";
    }
}

void Log::closeFile() {
    state().file.close();
}
void Log::setMinimumLevel(LogLevel level) {
    state().minimum = level;
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
const std::vector<std::string>& Log::lines() {
    return state().lines;
}
void Log::clearLines() {
    state().lines.clear();
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    s.sinks.emplace_back(s.nextSinkId, std::move(sink));
    return s.nextSinkId++;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace eng
