/*
 * Checks the median, p90 and p99 of a run's frame times against figures worked out by hand. The
 * first test feeds unsorted lists to FrameTimeSummary::of, and the second asks nearestRank
 * directly about a sorted list.
 */
#include "platform/FrameTimeSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The values are 1 to n, so the frame at rank r has the value r and an expected percentile can be
// read off as its rank.
std::vector<double> oneTo(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1.0);
    std::shuffle(v.begin(), v.end(), std::mt19937(7)); // the order of the frames is no matter
    return v;
}

struct Case {
    const char* what;
    std::vector<double> frames;
    double median, p90, p99;
};

TEST(FrameTimeSummary, EachFigureIsTheNearestRankFrame) {
    std::vector<double> spikeAmongSteady(99, 10.0);
    spikeAmongSteady.push_back(80.0);
    // Rank 99 of 100 decides p99: with 98 steady frames it is the first spike, 80, while with 99
    // steady frames it is still 10.
    std::vector<double> twoSpikes(98, 10.0);
    twoSpikes.insert(twoSpikes.end(), {80.0, 90.0});
    const Case cases[] = {
        {"no frames", {}, 0.0, 0.0, 0.0},
        {"one frame", {12.5}, 12.5, 12.5, 12.5},
        {"an even count takes the lower middle", {4.0, 1.0, 3.0, 2.0}, 2.0, 4.0, 4.0},
        {"1 to 10", oneTo(10), 5.0, 9.0, 10.0},
        {"1 to 100", oneTo(100), 50.0, 90.0, 99.0},
        {"1 to 1000", oneTo(1000), 500.0, 900.0, 990.0},
        // One frame in a hundred is within the 1 % that p99 leaves out; two are not.
        {"one spike in 100", spikeAmongSteady, 10.0, 10.0, 10.0},
        {"two spikes in 100", twoSpikes, 10.0, 10.0, 80.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::FrameTimeSummary s = eng::FrameTimeSummary::of(c.frames);
        EXPECT_EQ(s.frames, c.frames.size());
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.p90, c.p90);
        EXPECT_DOUBLE_EQ(s.p99, c.p99);
    }
}

// The rank is the share times the count, rounded up: 0.34 of 3 is 1.02, so the second value.
TEST(FrameTimeSummary, NearestRankCoversTheWholeRange) {
    const std::vector<double> sorted = {1.0, 2.0, 3.0};
    EXPECT_DOUBLE_EQ(eng::nearestRank(sorted, 1e-6), 1.0); // the smallest share: the first
    EXPECT_DOUBLE_EQ(eng::nearestRank(sorted, 1.0 / 3.0), 1.0);
    EXPECT_DOUBLE_EQ(eng::nearestRank(sorted, 0.34), 2.0);
    EXPECT_DOUBLE_EQ(eng::nearestRank(sorted, 1.0), 3.0);
}

} // namespace
