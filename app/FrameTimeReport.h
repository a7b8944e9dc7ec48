#pragma once

#include "platform/FrameTimeSummary.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The frame times of a window run. A frame's time runs from its start to the next frame's
// start, so the buffer swap and everything between two frames counts; a frame cut off by a pause
// or by the end of the run ends where it was cut off, and the pause counts for no frame.
class FrameClock {
public:
    // A frame starts at `seconds`; returns the time of the frame before it in milliseconds,
    // none for the first frame or the first after an interruption.
    std::optional<double> frameStarts(double seconds);
    // No frame follows at once (a pause, the end of the run): the open frame ends at `seconds`.
    std::optional<double> interrupted(double seconds);

private:
    std::optional<double> start_;
};

// `--report-frames FILE`: each frame's time written to FILE as it comes, one number of
// milliseconds a line, and the median, p90 and p99 of them all at the end.
class FrameTimeReport {
public:
    // Null with the reason in `error` when the file cannot be opened for writing.
    static std::unique_ptr<FrameTimeReport> open(const std::filesystem::path& file,
                                                 std::string& error);
    ~FrameTimeReport();
    FrameTimeReport(const FrameTimeReport&) = delete;
    FrameTimeReport& operator=(const FrameTimeReport&) = delete;

    void add(double milliseconds);
    // Writes out what is buffered and closes the file; false with the reason in `error` when a
    // line could not be written (a full disk). Adding after close keeps only the summary.
    bool close(std::string& error);
    eng::FrameTimeSummary summary() const { return eng::FrameTimeSummary::of(frames_); }
    const std::filesystem::path& file() const { return file_; }

private:
    FrameTimeReport() = default;

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    int writeError_ = 0; // errno of the first write that failed
    std::vector<double> frames_;
};

// "frame times: 600 frames, median 16.7 ms, p90 17.3 ms, p99 21.0 ms"
std::string summaryLine(const eng::FrameTimeSummary& summary);
