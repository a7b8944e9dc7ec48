#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// The lines of the run's in-memory record, in order (a view: it follows the record as it grows).
class LogRecord {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        iterator() = default;
        reference operator*() const { return (*record_)[index_]; }
        pointer operator->() const { return &(*record_)[index_]; }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        friend class LogRecord;
        iterator(const LogRecord* record, std::size_t index) : record_(record), index_(index) {}
        const LogRecord* record_ = nullptr;
        std::size_t index_ = 0;
    };

    LogRecord(const std::vector<std::uint32_t>& lines, const std::deque<std::string>& texts)
        : lines_(&lines), texts_(&texts) {}

    std::size_t size() const { return lines_->size(); }
    bool empty() const { return lines_->empty(); }
    const std::string& operator[](std::size_t i) const { return (*texts_)[(*lines_)[i]]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[size() - 1]; }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

private:
    const std::vector<std::uint32_t>* lines_; // an index into texts_ per line
    const std::deque<std::string>* texts_;    // each different text once
};

// The engine log: every line goes into an in-memory record of the run that the headless state
// dump reads back, to the log file once one is opened, and, from the console level up (warnings
// and errors unless told otherwise), to stderr.
//
// The file and stderr get a line that comes again and again (every frame, say) once, then
// "… repeated N times" when a different line comes, once a minute while it goes on, and at exit
// or when the file closes (see LogRepeats.h); the record keeps every line. They cut a line past
// kOutputLineBytes. The file stays below LogFile::kMaxBytes by moving to one previous file (see
// LogFile.h).
//
// A line is one line: its control characters (a newline inside an address from outside) are
// written as escapes and bytes that are not UTF-8 as \xNN (see PrintableText.h), so no text can
// forge a line of its own or break the dump. A text of several lines goes through writeLines.
//
// stderr and the file are written through buffers: info and debug lines reach them within a
// second (flushIfDue, which the world calls every frame) and at exit; a warning or an error is
// written at once, with everything before it.
class Log {
public:
    static void write(LogLevel level, std::string_view line);
    // Each line of `text` as a line of its own ("\n" or "\r\n" ends one); a final line break
    // adds no empty line.
    static void writeLines(LogLevel level, std::string_view text);

    // Opens (appending) the log file; a failure is reported on stderr and the log goes on without
    // it.
    static void openFile(const std::filesystem::path& file);
    // Writes the pending repeat count and what is buffered, then closes the file.
    static void closeFile();
    // The open log file; empty when there is none.
    static const std::filesystem::path& file();
    // Where the open file moves when it is full (its name with ".1"); empty when none is open.
    static std::filesystem::path previousFile();

    // Writes what is buffered to stderr and the file now.
    static void flush();
    // The same, when the last write to them is half a second old or more; first the repeat
    // count, when it has waited a minute.
    static void flushIfDue();

    // Lines below this level are dropped everywhere.
    static void setMinimumLevel(LogLevel level);
    // Lines below this level stay off stderr (Warning unless set; --verbose sets Info).
    static void setConsoleLevel(LogLevel level);
    static LogLevel consoleLevel();
    // Whether lines are also echoed to stderr (tests turn this off to keep their output readable).
    static void setEcho(bool echo);

    // The clock of the flush interval and the repeat count's minute: the system's steady clock
    // (real time, whatever the frame step) unless set; tests drive their own. An empty function
    // goes back to the steady clock.
    using ClockSource = std::function<std::chrono::steady_clock::time_point()>;
    static void setClock(ClockSource clock);

    // The file and stderr show a line up to this long, then how many bytes were cut.
    static constexpr std::size_t kOutputLineBytes = 64 * 1024;

    // The record keeps the first kRecordLines lines of the run (or since the last clear), without
    // the level prefix, far more than a whole campaign writes; it stops earlier only when the
    // different texts among them pass kRecordTextBytes. Lines past the cap are counted, not kept.
    static constexpr std::size_t kRecordLines = 5'000'000;
    static constexpr std::size_t kRecordTextBytes = std::size_t{256} << 20;
    static LogRecord lines();
    static std::size_t droppedLines();
    static void clearLines();

    // Lines written on the calling thread while `into` is set are kept there instead of being
    // written: a worker thread holds its lines so that the main thread writes them (the log is
    // not locked). Null ends the hold.
    struct HeldLine {
        LogLevel level;
        std::string text;
    };
    static void holdOnThisThread(std::vector<HeldLine>* into);

    // A sink sees each line as written; returns an id for removeSink.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int addSink(Sink sink);
    static void removeSink(int id);
};

inline void logDebug(std::string_view line) {
    Log::write(LogLevel::Debug, line);
}
inline void logInfo(std::string_view line) {
    Log::write(LogLevel::Info, line);
}
inline void logWarning(std::string_view line) {
    Log::write(LogLevel::Warning, line);
}
inline void logError(std::string_view line) {
    Log::write(LogLevel::Error, line);
}

std::string_view levelName(LogLevel level);

} // namespace eng
