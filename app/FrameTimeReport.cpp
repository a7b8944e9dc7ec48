/*
 * Turns frame start times into durations and keeps them twice: as lines in a file and in memory
 * for the summary. FrameClock holds at most one open frame, and FrameTimeReport remembers the
 * first write error until close reports it.
 */
#include "app/FrameTimeReport.h"

#include <cerrno>
#include <cstring>

std::optional<double> FrameClock::frameStarts(double seconds) {
    // Ending the open frame also clears start_, so this must come before the new start is stored.
    // Starts at 2.000 and 2.016 s give 16 ms.
    std::optional<double> previous = interrupted(seconds);
    start_ = seconds;
    return previous;
}

std::optional<double> FrameClock::interrupted(double seconds) {
    if (!start_) {
        return std::nullopt;
    }
    const double ms = (seconds - *start_) * 1000.0;
    start_.reset();
    return ms;
}

std::unique_ptr<FrameTimeReport> FrameTimeReport::open(const std::filesystem::path& file,
                                                       std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "it is a folder";
        return nullptr;
    }
    std::unique_ptr<FrameTimeReport> report(new FrameTimeReport());
    report->file_ = file;
    report->out_ = std::fopen(file.c_str(), "w");
    if (!report->out_) {
        error = std::strerror(errno);
        return nullptr;
    }
    return report;
}

FrameTimeReport::~FrameTimeReport() {
    if (out_) {
        std::fclose(out_);
    }
}

void FrameTimeReport::add(double milliseconds) {
    frames_.push_back(milliseconds);
    // The write comes before the error check, so later lines are still tried after a failure while
    // only the first errno is kept.
    if (out_ && std::fprintf(out_, "%.3f\n", milliseconds) < 0 && writeError_ == 0) {
        writeError_ = errno;
    }
}

bool FrameTimeReport::close(std::string& error) {
    if (out_) {
        // A full disk often shows only when the last buffer goes out.
        if (std::fflush(out_) != 0 && writeError_ == 0) {
            writeError_ = errno;
        }
        if (std::fclose(out_) != 0 && writeError_ == 0) {
            writeError_ = errno;
        }
        // fclose gives up the stream even when it fails; clearing the pointer keeps the destructor
        // from closing it twice.
        out_ = nullptr;
    }
    if (writeError_ != 0) {
        error = std::strerror(writeError_);
        return false;
    }
    return true;
}

std::string summaryLine(const eng::FrameTimeSummary& s) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame times: %zu frames, median %.1f ms, p90 %.1f ms, p99 %.1f ms", s.frames,
                  s.median, s.p90, s.p99);
    return line;
}
