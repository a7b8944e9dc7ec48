#include "platform/Log.h"

#include "platform/LogFile.h"
#include "platform/LogRepeats.h"
#include "platform/PrintableText.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace eng {
namespace {

using Clock = LogRepeats::Clock;

// Past this much buffered text a flush does not wait for its time.
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr auto kFlushInterval = std::chrono::milliseconds(500);

// The buffer is written whole: it holds at most kBufferBytes and what one line lets out (the line,
// a count and the lines of a group cut short), far below the log file's cap.
static_assert(kBufferBytes + (LogRepeats::kLongestGroup + 2) * (Log::kOutputLineBytes + 64) <
              LogFile::kMaxBytes);

// The line as the file and the console show it: cut at kOutputLineBytes, on a character's
// boundary (the line is valid UTF-8 by now).
void appendLine(std::string& out, LogLevel level, std::string_view line) {
    out += '[';
    out += levelName(level);
    out += "] ";
    if (line.size() <= Log::kOutputLineBytes) {
        out += line;
    } else {
        std::size_t cut = Log::kOutputLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out += line.substr(0, cut);
        out += " \u2026 (" + std::to_string(line.size() - cut) + " bytes more)";
    }
    out += '\n';
}

struct LogState {
    LogLevel minimum = LogLevel::Info;
    LogLevel consoleMinimum = LogLevel::Warning;
    bool echo = true;
    bool exiting = false; // after the exit flush every line is written at once
    std::string errPending;
    LogFile file;
    std::string filePending;
    // Each destination collapses what it is given: the console sees fewer lines than the file.
    LogRepeats consoleRepeats{
        [this](LogLevel level, std::string_view line) { appendLine(errPending, level, line); }};
    LogRepeats fileRepeats{
        [this](LogLevel level, std::string_view line) { appendLine(filePending, level, line); }};
    Log::ClockSource clock;
    Clock::time_point lastFlush = Clock::now();

    // The record: each line an index into `texts`, which holds every different text once, so a
    // line repeated every frame costs four bytes.
    std::vector<std::uint32_t> record;
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, std::uint32_t> textIds;
    std::size_t textBytes = 0;
    std::size_t dropped = 0;
    // The text of the last line remembered, when it is in `texts`: a line that comes again and
    // again (each shot's, every frame) is neither checked nor looked up again.
    static constexpr std::uint32_t kNoText = ~std::uint32_t{0};
    std::uint32_t lastText = kNoText;

    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;

    Clock::time_point now() const { return clock ? clock() : Clock::now(); }

    bool toConsole(LogLevel level) const { return echo && level >= consoleMinimum; }

    // To the console and the file, through their buffers.
    void output(LogLevel level, std::string_view line) {
        const bool console = toConsole(level);
        if (!console && !file.isOpen()) {
            return; // no clock reading for a line that goes nowhere: shots log one a frame
        }
        const Clock::time_point at = now();
        if (console) {
            consoleRepeats.see(level, line, at);
        }
        if (file.isOpen()) {
            fileRepeats.see(level, line, at);
        }
    }
    // After the exit flush nothing would write a count: each line goes out as it comes.
    void outputAtOnce(LogLevel level, std::string_view line) {
        if (toConsole(level)) {
            appendLine(errPending, level, line);
        }
        if (file.isOpen()) {
            appendLine(filePending, level, line);
        }
    }

    void flush() {
        if (!errPending.empty()) {
            std::fwrite(errPending.data(), 1, errPending.size(), stderr);
            std::fflush(stderr);
            errPending.clear();
        }
        file.write(filePending);
        filePending.clear();
        lastFlush = now();
    }

    bool isLastText(std::string_view line) const {
        return lastText < texts.size() && texts[lastText] == line;
    }
    // `last`: the line is the last text again.
    void remember(std::string_view line, bool last) {
        if (dropped > 0 || record.size() >= Log::kRecordLines) {
            ++dropped;
            return;
        }
        if (last) {
            record.push_back(lastText);
            return;
        }
        if (auto it = textIds.find(line); it != textIds.end()) {
            record.push_back(it->second);
            lastText = it->second;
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
        lastText = id;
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
    s.consoleRepeats.writePending();
    s.fileRepeats.writePending();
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
    const bool last = s.isLastText(line);
    if (!last && !isPrintable(line)) { // the last text was printable
        escaped = printable(line);
        line = escaped;
    }
    s.remember(line, last);
    if (s.exiting) {
        s.outputAtOnce(level, line);
    } else {
        s.output(level, line);
    }
    // A warning or an error may come just before a crash: it must not die in a buffer.
    if (level >= LogLevel::Warning || s.exiting || s.errPending.size() >= kBufferBytes ||
        s.filePending.size() >= kBufferBytes) {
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
    state().file.open(file);
}

void Log::closeFile() {
    LogState& s = state();
    s.fileRepeats.writePending();
    s.flush();
    s.file.close();
}

const std::filesystem::path& Log::file() {
    return state().file.path();
}

std::filesystem::path Log::previousFile() {
    const std::filesystem::path& file = state().file.path();
    return file.empty() ? std::filesystem::path() : LogFile::previousOf(file);
}

void Log::flush() {
    state().flush();
}

void Log::flushIfDue() {
    LogState& s = state();
    const Clock::time_point now = s.now();
    s.consoleRepeats.writeIfDue(now);
    s.fileRepeats.writeIfDue(now);
    if ((!s.errPending.empty() || !s.filePending.empty()) && now - s.lastFlush >= kFlushInterval) {
        s.flush();
    }
}

void Log::setMinimumLevel(LogLevel level) {
    state().minimum = level;
}
void Log::setConsoleLevel(LogLevel level) {
    LogState& s = state();
    s.consoleRepeats.writePending();
    s.flush();
    s.consoleMinimum = level;
}

LogLevel Log::consoleLevel() {
    return state().consoleMinimum;
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    s.consoleRepeats.writePending();
    s.flush();
    s.echo = echo;
}

void Log::setClock(ClockSource clock) {
    LogState& s = state();
    s.clock = std::move(clock);
    s.lastFlush = s.now();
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
    s.lastText = LogState::kNoText;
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
