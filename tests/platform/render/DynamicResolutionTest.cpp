// Auto's choice of preset and render scale, driven by hand with frame times from a model of a
// machine: a frame on high at full scale takes `highMs`, the other presets their share of it,
// and a fifth of the frame does not shrink with the pixels.
#include "platform/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::DynamicResolution;
using eng::GraphicsPreset;

double share(GraphicsPreset p) {
    return p == GraphicsPreset::Low      ? DynamicResolution::kLowShare
           : p == GraphicsPreset::Medium ? DynamicResolution::kMediumShare
                                         : 1.0;
}

double modelFrameMs(const DynamicResolution& d, double highMs) {
    const double scale = d.scale();
    return highMs * share(d.preset()) * (0.2 + 0.8 * scale * scale);
}

// Plays `ms` of frames of a machine whose high frame takes `highMs`; returns each scale seen.
std::vector<float> play(DynamicResolution& d, double highMs, double ms) {
    std::vector<float> scales;
    for (double t = 0.0; t < ms;) {
        const double frame = modelFrameMs(d, highMs);
        d.frameTime(frame);
        t += frame;
        scales.push_back(d.scale());
    }
    return scales;
}

// How often the scale turned round (down then up, or up then down): a pumping picture.
int reversals(const std::vector<float>& scales) {
    int turns = 0, last = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        const int way = scales[i] > scales[i - 1] ? 1 : scales[i] < scales[i - 1] ? -1 : 0;
        if (way != 0) {
            turns += last != 0 && way != last ? 1 : 0;
            last = way;
        }
    }
    return turns;
}

TEST(DynamicResolution, PicksThePresetAndTargetFromTheFirstSecondsThenHoldsTheTarget) {
    struct Case {
        std::string machine;
        double measuredHighMs; // while auto measures
        double laterHighMs;    // once it has picked (the view got busier, or not)
        GraphicsPreset preset;
        double targetMs;
        float minScale, maxScale; // where it settles
    };
    const double fast = DynamicResolution::kFastTargetMs, slow = DynamicResolution::kSlowTargetMs;
    const Case cases[] = {
        {"high makes 60 a second", 10.0, 10.0, GraphicsPreset::High, fast, 1.0f, 1.0f},
        {"medium makes 60", 20.0, 20.0, GraphicsPreset::Medium, fast, 1.0f, 1.0f},
        // Low at full scale takes 17 ms, just over the target: a little smaller.
        {"low makes 60", 34.0, 34.0, GraphicsPreset::Low, fast, 0.9f, 0.99f},
        {"only 30 is in reach, on medium", 45.0, 45.0, GraphicsPreset::Medium, slow, 0.9f, 0.99f},
        {"only 30, on low", 60.0, 60.0, GraphicsPreset::Low, slow, 1.0f, 1.0f},
        // 25 * (0.2 + 0.8 s^2) within 13.3-16.7 ms: s between 0.73 and 0.89.
        {"busier after the pick: the scale drops", 14.0, 25.0, GraphicsPreset::High, fast, 0.73f,
         0.89f},
        // At scale 0.5 high takes 24 ms and medium 18: two steps down to low, whose
        // 30 * (0.2 + 0.8 s^2) is within 13.3-16.7 ms for s between 0.55 and 0.67.
        {"far busier: presets down at the smallest scale", 14.0, 60.0, GraphicsPreset::Low, fast,
         0.55f, 0.67f},
    };
    for (const Case& c : cases) {
        DynamicResolution d;
        play(d, c.measuredHighMs, 2500.0);
        EXPECT_FALSE(d.measuring()) << c.machine;
        play(d, c.laterHighMs, 20000.0);
        const std::vector<float> settled = play(d, c.laterHighMs, 5000.0);
        EXPECT_EQ(d.preset(), c.preset) << c.machine;
        EXPECT_DOUBLE_EQ(d.targetMs(), c.targetMs) << c.machine;
        EXPECT_GE(d.scale(), c.minScale) << c.machine;
        EXPECT_LE(d.scale(), c.maxScale) << c.machine;
        EXPECT_EQ(settled.front(), settled.back()) << c.machine << ": still moving when settled";
    }
}

// A machine whose every fourth frame is 40 % slower than the rest: holding the mean at the
// target would leave those late; nine frames in ten must come in time.
TEST(DynamicResolution, NineFramesInTenComeInTimeWhenFramesVary) {
    DynamicResolution d;
    std::vector<double> settled;
    long n = 0;
    for (double t = 0.0; t < 30000.0; ++n) {
        const double frame = modelFrameMs(d, 42.0) * (n % 4 == 3 ? 1.4 : 1.0);
        d.frameTime(frame);
        t += frame;
        if (t > 20000.0) {
            settled.push_back(frame);
        }
    }
    std::sort(settled.begin(), settled.end());
    const double p90 = settled[settled.size() * 9 / 10];
    EXPECT_LE(p90, d.targetMs()) << "preset " << static_cast<int>(d.preset());
    EXPECT_GT(p90, d.targetMs() * 0.7) << "far faster than it needs: the picture is too small";
}

TEST(DynamicResolution, MeasuresOnHighForTheSettleAndMeasureTimeBeforePicking) {
    DynamicResolution d;
    // 20 ms frames: 124 of them are 2480 ms, one short of the 2500 ms.
    for (int i = 0; i < 124; ++i) {
        d.frameTime(20.0);
    }
    EXPECT_TRUE(d.measuring());
    EXPECT_EQ(d.preset(), GraphicsPreset::High);
    EXPECT_EQ(d.scale(), 1.0f);
    d.frameTime(20.0);
    EXPECT_FALSE(d.measuring());
    EXPECT_EQ(d.preset(), GraphicsPreset::Medium);
    // The loading frames before the measure do not count: a 2 s hitch as the level opens.
    DynamicResolution hitch;
    hitch.frameTime(499.0);
    for (int i = 0; i < 201; ++i) {
        hitch.frameTime(10.0);
    }
    EXPECT_FALSE(hitch.measuring());
    EXPECT_EQ(hitch.preset(), GraphicsPreset::High);
    hitch.restart();
    EXPECT_TRUE(hitch.measuring());
}

TEST(DynamicResolution, ChangesTheScaleInSmallStepsAndRisesSlowerThanItFalls) {
    DynamicResolution d;
    play(d, 10.0, 2500.0);
    ASSERT_EQ(d.preset(), GraphicsPreset::High);
    std::vector<float> falling = play(d, 40.0, 6000.0);
    for (std::size_t i = 1; i < falling.size(); ++i) {
        EXPECT_GE(falling[i], falling[i - 1] - 0.0601f) << "one step at most";
    }
    const float low = d.scale();
    std::vector<float> rising = play(d, 8.0, 6000.0);
    for (std::size_t i = 1; i < rising.size(); ++i) {
        EXPECT_LE(rising[i], rising[i - 1] + 0.0301f) << "rises by the smaller step";
    }
    EXPECT_GT(d.scale(), low);
    EXPECT_EQ(reversals(falling), 0);
    EXPECT_EQ(reversals(rising), 0);
}

TEST(DynamicResolution, FrameTimesThatAreNoTimeOrNoNumberAreLeftOut) {
    DynamicResolution clean, noisy;
    const double junk[] = {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 400; ++i) {
        clean.frameTime(20.0);
        noisy.frameTime(20.0);
        noisy.frameTime(junk[i % 4]);
    }
    EXPECT_EQ(noisy.preset(), clean.preset());
    EXPECT_EQ(noisy.scale(), clean.scale());
    EXPECT_FALSE(std::isnan(noisy.scale()));
}

} // namespace
