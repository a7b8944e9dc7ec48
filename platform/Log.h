#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log: every line goes to stderr, to the log file once one is opened, and into an
// in-memory record that the headless state dump reads back.
class Log {
public:
    static void write(LogLevel level, std::string_view line);

    // Opens (appending) the log file; a failure is reported on stderr and the log goes on without
    // it.
    static void openFile(const std::filesystem::path& file);
    static void closeFile();

    // Lines below this level are dropped everywhere.
    static void setMinimumLevel(LogLevel level);
    // Whether lines are also echoed to stderr (tests turn this off to keep their output readable).
    static void setEcho(bool echo);

    // The lines written since start (or since the last clear), without the level prefix; at
    // least the last 20000 are kept.
    static const std::vector<std::string>& lines();
    static void clearLines();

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
