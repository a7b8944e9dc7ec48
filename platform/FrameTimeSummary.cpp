#include "platform/FrameTimeSummary.h"

#include <algorithm>
#include <cmath>

namespace eng {

double nearestRank(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) {
        return 0.0;
    }
    // The rank ceil(share * n), counted from 1; a hair off the product keeps 0.9 * 10, which
    // is 9.000000000000002 in doubles, at rank 9.
    const double rank = std::ceil(share * static_cast<double>(sorted.size()) - 1e-9);
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

FrameTimeSummary FrameTimeSummary::of(std::vector<double> milliseconds) {
    FrameTimeSummary s;
    s.frames = milliseconds.size();
    std::sort(milliseconds.begin(), milliseconds.end());
    s.median = nearestRank(milliseconds, 0.5);
    s.p90 = nearestRank(milliseconds, 0.9);
    s.p99 = nearestRank(milliseconds, 0.99);
    return s;
}

} // namespace eng
