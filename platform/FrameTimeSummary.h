#pragma once

#include <cstddef>
#include <vector>

namespace eng {

// The median, 90th and 99th percentile of a run's frame times, in milliseconds. Each is the
// nearest rank: the smallest time that at least that share of the frames does not pass (the
// median of 4 frames is the 2nd, the p99 of 100 frames the 99th), so every figure is a frame
// that was measured. All zero for no frames.
struct FrameTimeSummary {
    std::size_t frames = 0;
    double median = 0.0, p90 = 0.0, p99 = 0.0;

    static FrameTimeSummary of(std::vector<double> milliseconds);
};

// The nearest-rank percentile `share` (0 < share <= 1) of times sorted in ascending order.
double nearestRank(const std::vector<double>& sorted, double share);

} // namespace eng
