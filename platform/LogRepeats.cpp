/*
 * Turns a stream of lines into first copies and repeat counts, passed on through write_. Outside a
 * group, run_ counts a line that follows itself; when a different line ends that run, endRun looks
 * for an equal run in shown_ and, if it finds one, sets up group_. From then on lines are matched
 * against group_ and held back until the round completes or breaks, when endGroup writes the
 * unfinished part and hands the held run over to run_.
 */
#include "platform/LogRepeats.h"

#include <algorithm>

namespace eng {

std::string LogRepeats::summary(std::size_t lines, std::size_t times) {
    std::string text = "\u2026 ";
    if (lines > 1) {
        text += "the last " + std::to_string(lines) + " lines ";
    }
    return text + "repeated " + std::to_string(times) + " times";
}

void LogRepeats::see(LogLevel level, std::string_view line, Clock::time_point now) {
    if (!group_.empty()) {
        seeInGroup(level, line, now);
    } else {
        seeAlone(level, line, now);
    }
}

void LogRepeats::seeAlone(LogLevel level, std::string_view line, Clock::time_point now) {
    if (run_ && run_->is(level, line)) {
        // The wait is timed from the first repeat, not from the first copy, so a line that stood
        // alone for minutes does not get its count at once.
        if (run_->again++ == 0) {
            since_ = now;
        }
        writeIfDue(now);
        return;
    }
    if (run_) {
        endRun(now);
        // endRun may just have opened a group; this line is then matched against group_[0] and
        // must not be written yet.
        if (!group_.empty()) {
            seeInGroup(level, line, now);
            return;
        }
    }
    write_(level, line);
    run_ = Run{level, std::string(line), 0};
    runSplit_ = false;
}

void LogRepeats::seeInGroup(LogLevel level, std::string_view line, Clock::time_point now) {
    const Run& expected = group_[next_];
    if (held_ && held_->is(level, line)) {
        if (++held_->again > expected.again) {
            endGroup(); // the held run goes on outside the group
        }
        return;
    }
    if (held_) {
        if (held_->again < expected.again) {
            endGroup();
            seeAlone(level, line, now);
            return;
        }
        held_.reset();
        // A round counts only when the line after its last run arrives, since that run could still
        // grow. For A, B, A, B, A, B the group is B, A, and rounds_ becomes 1 at the third B.
        if (++next_ == group_.size()) {
            next_ = 0;
            ++rounds_;
            writeIfDue(now);
        }
    }
    if (group_[next_].is(level, line)) {
        held_ = Run{level, std::string(line), 0};
        return;
    }
    endGroup();
    seeAlone(level, line, now);
}

void LogRepeats::endRun(Clock::time_point now) {
    Run run = std::move(*run_);
    run_.reset();
    if (run.again > 0) {
        write_(run.level, summary(1, run.again));
    }
    if (runSplit_) {
        return;
    }
    // The run came before: the runs from just after that copy to this one form a group, which
    // this run completes once.
    for (std::size_t back = 1; back <= shown_.size(); ++back) {
        // Equality includes the repeat count. With A, B in shown_ and A ending, back is 2 and the
        // group becomes B, A.
        if (shown_[shown_.size() - back] == run) {
            group_.assign(shown_.end() - static_cast<std::ptrdiff_t>(back - 1), shown_.end());
            group_.push_back(run);
            next_ = 0;
            rounds_ = 0;
            groupCounted_ = false;
            since_ = now;
            break;
        }
    }
    // Added after the search, or the run would find itself.
    remember(std::move(run));
}

void LogRepeats::writeIfDue(Clock::time_point now) {
    if (now - since_ < kSummaryInterval) {
        return;
    }
    if (!group_.empty() && rounds_ > 0) {
        writeGroupCount();
        since_ = now;
    } else if (group_.empty() && run_ && run_->again > 0) {
        write_(run_->level, summary(1, run_->again));
        run_->again = 0;
        runSplit_ = true;
        // The count now stands below the earlier runs, so no later group may reach back across it.
        shown_.clear();
        since_ = now;
    }
}

void LogRepeats::writePending() {
    // The group goes first because endGroup can leave its held run in run_, whose count is written
    // next.
    if (!group_.empty()) {
        endGroup();
    }
    if (run_) {
        if (run_->again > 0) {
            write_(run_->level, summary(1, run_->again));
        }
        run_.reset();
    }
    shown_.clear();
}

void LogRepeats::writeRun(const Run& run) {
    write_(run.level, run.text);
    if (run.again > 0) {
        write_(run.level, summary(1, run.again));
    }
}

void LogRepeats::writeGroupCount() {
    LogLevel level = LogLevel::Debug;
    std::size_t lines = 0;
    for (const Run& run : group_) {
        level = std::max(level, run.level);
        // A run with a count takes two lines of output: one plain run and one repeated run make 3.
        lines += run.shownLines();
    }
    write_(level, summary(lines, rounds_));
    rounds_ = 0;
    groupCounted_ = true;
}

// The count, then the runs of the round that was cut short as they came; a run being matched
// goes on as the run outside a group.
void LogRepeats::endGroup() {
    if (rounds_ > 0) {
        writeGroupCount();
    }
    // Runs written above a group count can no longer be among "the last K lines" of a later one.
    if (groupCounted_) {
        shown_.clear();
    }
    std::vector<Run> group = std::move(group_);
    group_.clear();
    for (std::size_t i = 0; i < next_; ++i) {
        writeRun(group[i]);
        remember(group[i]);
    }
    next_ = 0;
    if (held_) {
        write_(held_->level, held_->text);
        // Only the text is written here; repeats already matched stay in run_->again for its own
        // count.
        run_ = std::move(held_);
        held_.reset();
        runSplit_ = false;
    }
}

void LogRepeats::remember(Run run) {
    if (shown_.size() == kLongestGroup) {
        shown_.pop_front();
    }
    shown_.push_back(std::move(run));
}

} // namespace eng
