#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace eng {

DynamicResolution::DynamicResolution(DynamicResolutionSettings settings) : s_(settings) {
    restart();
}

void DynamicResolution::restart() {
    measuring_ = true;
    elapsedMs_ = 0.0;
    measured_.clear();
    preset_ = GraphicsPreset::High;
    scale_ = s_.maxScale;
    targetMs_ = kFastTargetMs;
    windowMs_ = 0.0;
    window_.clear();
    pinnedWindows_ = 0;
}

void DynamicResolution::frameTime(double ms) {
    // A frame time that is no time at all, or not a number, says nothing about the drawing.
    if (!(ms > 0.0) || !std::isfinite(ms)) {
        return;
    }
    if (measuring_) {
        elapsedMs_ += ms;
        if (elapsedMs_ > s_.settleMs) {
            measured_.push_back(ms);
        }
        if (elapsedMs_ >= s_.settleMs + s_.measureMs && !measured_.empty()) {
            pick();
        }
        return;
    }
    windowMs_ += ms;
    window_.push_back(ms);
    if (windowMs_ >= s_.adjustEveryMs) {
        // The window's slow frames are what the player feels: its 90th percentile is held.
        auto p90 = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() * 9 / 10);
        std::nth_element(window_.begin(), p90, window_.end());
        adjust(*p90);
        windowMs_ = 0.0;
        window_.clear();
    }
}

void DynamicResolution::pick() {
    auto middle = measured_.begin() + static_cast<std::ptrdiff_t>(measured_.size() / 2);
    std::nth_element(measured_.begin(), middle, measured_.end());
    const double high = *middle;
    // Where even low at full scale misses 60 a second, a steady 30 keeps more of the look.
    targetMs_ =
        high * kLowShare <= kFastTargetMs * (1.0 + s_.slack) ? kFastTargetMs : kSlowTargetMs;
    const double limit = targetMs_ * (1.0 + s_.slack);
    preset_ = high <= limit                  ? GraphicsPreset::High
              : high * kMediumShare <= limit ? GraphicsPreset::Medium
                                             : GraphicsPreset::Low;
    measuring_ = false;
    measured_.clear();
}

void DynamicResolution::adjust(double p90Ms) {
    // Held between the target and two slacks below it, aiming at the middle, so that nine frames
    // in ten come in time.
    const bool late = p90Ms > targetMs_;
    const bool early = p90Ms < targetMs_ * (1.0 - 2.0 * s_.slack);
    if (late && scale_ <= s_.minScale) {
        if (++pinnedWindows_ >= s_.pinnedWindowsToStepDown && preset_ != GraphicsPreset::Low) {
            preset_ =
                preset_ == GraphicsPreset::High ? GraphicsPreset::Medium : GraphicsPreset::Low;
            pinnedWindows_ = 0;
        }
        return;
    }
    pinnedWindows_ = 0;
    if (!late && !early) {
        return;
    }
    const float wanted =
        scale_ * static_cast<float>(std::sqrt(targetMs_ * (1.0 - s_.slack) / p90Ms));
    const float step = std::clamp(wanted - scale_, -s_.maxStepDown, s_.maxStepUp);
    scale_ = std::clamp(scale_ + step, s_.minScale, s_.maxScale);
}

} // namespace eng
