#pragma once

#include "platform/Log.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Collapses what is written again and again into one copy and a count, for one destination (the
// file, the console).
//
// A line that comes again right after itself is written once, then "… repeated N times", N being
// how often it came again, when a different line comes. Lines that come back as a group, as the
// lines of one frame do every frame ("Finish", "ad: screen Level Completed", "Finish", …), are
// written once, then "… the last K lines repeated N times": the K lines above the count, a count
// among them included, came N times more. A group holds up to kLongestGroup runs of one line, all
// written since the last group count; only whole groups are counted, and a group cut short is
// written as it came.
//
// A count is also written once it has waited kSummaryInterval since the repeat started or its
// last count, and when the writer asks for what is pending (at exit, when the file closes). A
// count right below a count of as many lines adds to it. Lines are the same only with the
// same level and text; a count has the highest level of the lines it counts. Expanding each count
// gives back exactly the lines that came, in their order.
class LogRepeats {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSummaryInterval = std::chrono::minutes(1);
    static constexpr std::size_t kLongestGroup = 16;

    // Where the lines to show go.
    using Writer = std::function<void(LogLevel, std::string_view)>;
    explicit LogRepeats(Writer write) : write_(std::move(write)) {}

    void see(LogLevel level, std::string_view line, Clock::time_point now);
    // Writes the count when it has waited kSummaryInterval; counting goes on from zero.
    void writeIfDue(Clock::time_point now);
    // Writes the count and what is held back, and forgets what came before: the next line is
    // written whatever it is.
    void writePending();

    // The text of a count of `lines` lines (1: the line above).
    static std::string summary(std::size_t lines, std::size_t times);

private:
    // A line and how often it came again right after itself.
    struct Run {
        LogLevel level = LogLevel::Info;
        std::string text;
        std::size_t again = 0;
        bool is(LogLevel l, std::string_view t) const { return level == l && text == t; }
        bool operator==(const Run&) const = default;
        std::size_t shownLines() const { return again > 0 ? 2 : 1; }
    };

    void seeAlone(LogLevel level, std::string_view line, Clock::time_point now);
    void seeInGroup(LogLevel level, std::string_view line, Clock::time_point now);
    // The run of a line that has just ended: its count, then whether a group starts with it.
    void endRun(Clock::time_point now);
    void writeRun(const Run& run);
    void writeGroupCount();
    void endGroup();
    void remember(Run run);

    Writer write_;
    // The run being counted outside a group (its line is written); a run that had a count
    // written on the minute can no longer be part of a group.
    std::optional<Run> run_;
    bool runSplit_ = false;
    // The runs written since the last group count, up to kLongestGroup.
    std::deque<Run> shown_;
    // While a group repeats: its runs, how far the current round has come, the run being matched
    // against group_[next_] (written only if the group breaks), the whole rounds not yet counted
    // and whether a count was written for this group.
    std::vector<Run> group_;
    std::size_t next_ = 0;
    std::optional<Run> held_;
    std::size_t rounds_ = 0;
    bool groupCounted_ = false;
    Clock::time_point since_{}; // when the repeat started or its last count was written
};

} // namespace eng
