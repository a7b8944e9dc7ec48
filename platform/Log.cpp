#include "platform/Log.h"

#include "platform/PrintableText.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// Past this much buffered text a flush does not wait for its time.
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr auto kFlushInterval = std::chrono::milliseconds(500);

// A destination written through a buffer.
struct Output {
    std::FILE* stream = nullptr;
    std::string pending;
    bool failed = false; // reported once

    void add(LogLevel level, std::string_view line) {
        pending += '[';
        pending += levelName(level);
        pending += "] ";
        pending += line;
        pending += '\n';
    }
    // False when the stream refused the text (a full disk); the text is dropped either way.
    bool flush() {
        if (pending.empty() || !stream) {
            pending.clear();
            return true;
        }
        const bool written =
            std::fwrite(pending.data(), 1, pending.size(), stream) == pending.size() &&
            std::fflush(stream) == 0;
        pending.clear();
        return written;
    }
};

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    bool exiting = false; // after the exit flush every line is written at once
    Output err{stderr, {}, false};
    Output file;
    std::filesystem::path filePath;
    Clock::time_point lastFlush = Clock::now();

    // The record: each line an index into `texts`, which holds every different text once, so a
    // line repeated every frame costs four bytes.
    std::vector<std::uint32_t> record;
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, std::uint32_t> textIds;
    std::size_t textBytes = 0;
    std::size_t dropped = 0;

    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;

    void flush() {
        err.flush();
        if (!file.flush() && !file.failed) {
            file.failed = true;
            const std::string why = std::strerror(errno);
            std::fprintf(stderr, "[warning] cannot write the log file %s: %s\n",
                         printable(filePath.string()).c_str(), why.c_str());
        }
        lastFlush = Clock::now();
    }

    void remember(std::string_view line) {
        if (dropped > 0 || record.size() >= Log::kRecordLines) {
            ++dropped;
            return;
        }
        if (auto it = textIds.find(line); it != textIds.end()) {
            record.push_back(it->second);
            return;
        }
        if (textBytes + line.size() > Log::kRecordTextBytes) {
            ++dropped;
            return;
        }
        const auto id = static_cast<std::uint32_t>(texts.size());
        const std::string& text = texts.emplace_back(line);
        textIds.emplace(text, id);
        textBytes += text.size();
        record.push_back(id);
    }
};

void flushAtExit();

// Never destroyed: objects torn down at exit may still log, and their lines are written at once.
LogState& state() {
    static LogState* s = [] {
        auto* created = new LogState;
        std::atexit(flushAtExit);
        return created;
    }();
    return *s;
}

void flushAtExit() {
    LogState& s = state();
    s.flush();
    s.exiting = true;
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

namespace {
thread_local std::vector<Log::HeldLine>* heldLines = nullptr;
} // namespace

void Log::holdOnThisThread(std::vector<HeldLine>* into) {
    heldLines = into;
}

void Log::write(LogLevel level, std::string_view line) {
    if (heldLines != nullptr) {
        heldLines->push_back({level, std::string(line)});
        return;
    }
    LogState& s = state();
    if (level < s.minimum) {
        return;
    }
    std::string escaped;
    if (!isPrintable(line)) {
        escaped = printable(line);
        line = escaped;
    }
    s.remember(line);
    if (s.echo) {
        s.err.add(level, line);
    }
    if (s.file.stream) {
        s.file.add(level, line);
    }
    // A warning or an error may come just before a crash: it must not die in a buffer.
    if (level >= LogLevel::Warning || s.exiting || s.err.pending.size() >= kBufferBytes ||
        s.file.pending.size() >= kBufferBytes) {
        s.flush();
    }
    for (auto& [id, sink] : s.sinks) {
        sink(level, line);
    }
}

void Log::writeLines(LogLevel level, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        write(level, line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

void Log::openFile(const std::filesystem::path& file) {
    closeFile();
    LogState& s = state();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    s.file.stream = std::fopen(file.c_str(), "a");
    if (!s.file.stream) {
        const std::string why = std::strerror(errno);
        std::fprintf(stderr, "[warning] cannot open the log file %s (%s), logging to stderr only\n",
                     printable(file.string()).c_str(), why.c_str());
        return;
    }
    s.filePath = file;
    s.file.failed = false;
}

void Log::closeFile() {
    LogState& s = state();
    s.flush();
    if (s.file.stream) {
        std::fclose(s.file.stream);
        s.file.stream = nullptr;
    }
    s.filePath.clear();
}

const std::filesystem::path& Log::file() {
    return state().filePath;
}

void Log::flush() {
    state().flush();
}

void Log::flushIfDue() {
    LogState& s = state();
    if ((!s.err.pending.empty() || !s.file.pending.empty()) &&
        Clock::now() - s.lastFlush >= kFlushInterval) {
        s.flush();
    }
}

void Log::setMinimumLevel(LogLevel level) {
    state().minimum = level;
}
void Log::setEcho(bool echo) {
    LogState& s = state();
    s.err.flush();
    s.echo = echo;
}

LogRecord Log::lines() {
    const LogState& s = state();
    return {s.record, s.texts};
}

std::size_t Log::droppedLines() {
    return state().dropped;
}

void Log::clearLines() {
    LogState& s = state();
    s.record.clear();
    s.textIds.clear();
    s.texts.clear();
    s.textBytes = 0;
    s.dropped = 0;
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
