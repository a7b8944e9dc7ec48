#include "platform/Time.h"

#include <algorithm>

namespace eng {

int FrameClock::beginFrame(Time& time, double realDelta) {
    double step = std::clamp(realDelta, 0.0, static_cast<double>(time.maximumDeltaTime));
    if (focusRegained_) {
        step = std::min(step, 1.0 / 60.0);
        focusRegained_ = false;
    }
    time.unscaledDeltaTime = static_cast<float>(step);
    const double scaled = step * std::max(0.0f, time.timeScale);
    time.deltaTime = static_cast<float>(scaled);
    time.unscaledTime += step;
    time.time += scaled;
    ++time.frameCount;

    // Never owe more than one frame's worth of steps; the part of a step carried over from the
    // frame before stays, or frames just under the clamp would lose game time.
    accumulator_ =
        std::min(accumulator_ + scaled, accumulator_ + static_cast<double>(time.maximumDeltaTime));
    // A tiny tolerance so 0.02 s frames give exactly one step each despite rounding.
    const double fixed = time.fixedDeltaTime;
    int steps = 0;
    while (accumulator_ + 1e-9 >= fixed) {
        accumulator_ -= fixed;
        ++steps;
    }
    accumulator_ = std::max(accumulator_, 0.0);
    time.fixedInterpolation = static_cast<float>(accumulator_ / fixed);
    return steps;
}

} // namespace eng
