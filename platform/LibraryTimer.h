#pragma once

#include <chrono>

namespace eng {

// The time a world spends inside one library's own step (Bullet's simulation step, Detour's
// crowd update), summed while switched on. A benchmark weighs a whole frame against it: the
// rest of the frame is the engine's and the game's. Off, it costs one test a step.
class LibraryTimer {
public:
    void setOn(bool on) { on_ = on; }
    double seconds() const { return seconds_; }

    template <class Step> void time(Step&& step) {
        if (!on_) {
            step();
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    bool on_ = false;
    double seconds_ = 0.0;
};

} // namespace eng
