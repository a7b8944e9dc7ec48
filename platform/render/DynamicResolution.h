#pragma once

#include "platform/render/GraphicsPreset.h"

#include <vector>

namespace eng {

struct DynamicResolutionSettings {
    double settleMs = 500.0;      // the level's first frames (uploads, first uses) are not measured
    double measureMs = 2000.0;    // then frames are measured this long on high to pick a preset
    double adjustEveryMs = 500.0; // the scale changes at most this often
    float minScale = 0.5f, maxScale = 1.0f;
    float maxStepDown = 0.06f, maxStepUp = 0.03f; // one change; up slower, so it never pumps
    double slack = 0.1;              // the frames' p90 is held between the target and 20 % below it
    int pinnedWindowsToStepDown = 3; // at the smallest scale and still late: the next preset
};

// Auto's choice of preset and render scale, from the frame times handed to it (in
// milliseconds; the caller's clock, so tests drive it by hand):
//   1. the first `settleMs` are skipped, then `measureMs` of frames are measured on high;
//   2. from their median it picks the target (60 frames a second where low could reach it, else
//      30) and the best preset whose estimated time meets it;
//   3. then every `adjustEveryMs` it moves the render scale so that the window's p90 comes
//      within 20 % below the target, by the square root of the times' ratio (the pixels go with
//      the scale squared), limited to one step, and
//      steps one preset down when the smallest scale stays late.
class DynamicResolution {
public:
    static constexpr double kFastTargetMs = 1000.0 / 60.0;
    static constexpr double kSlowTargetMs = 1000.0 / 30.0;
    // A preset's frame time as a share of high's at the same scale, from bench/level_draw.
    static constexpr double kMediumShare = 0.75, kLowShare = 0.5;

    explicit DynamicResolution(DynamicResolutionSettings settings = {});

    // A level starts: measure again.
    void restart();
    void frameTime(double ms);

    bool measuring() const { return measuring_; }
    GraphicsPreset preset() const { return preset_; }
    float scale() const { return scale_; }
    double targetMs() const { return targetMs_; }

private:
    void pick();
    void adjust(double p90Ms);

    DynamicResolutionSettings s_;
    bool measuring_ = true;
    double elapsedMs_ = 0.0;
    std::vector<double> measured_;
    GraphicsPreset preset_ = GraphicsPreset::High;
    float scale_ = 1.0f;
    double targetMs_ = kFastTargetMs;
    double windowMs_ = 0.0;
    std::vector<double> window_; // this window's frame times
    int pinnedWindows_ = 0;
};

} // namespace eng
