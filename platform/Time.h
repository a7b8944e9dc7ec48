#pragma once

#include <cstdint>

namespace eng {

// The clock of one world. Game time is scaled by timeScale; real time is not.
struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f; // scaled step of this frame (the fixed step inside fixed callbacks)
    float unscaledDeltaTime = 0.0f; // real step of this frame, after clamping
    float fixedDeltaTime = 0.02f;
    // A frame never advances the clocks by more than this, so a stall (a breakpoint, a slow disk,
    // the window dragged) never turns into a spiral of catch-up physics steps.
    float maximumDeltaTime = 0.1f;
    double time = 0.0;         // game seconds since start, scaled
    double unscaledTime = 0.0; // real seconds since start, after clamping
    double fixedTime = 0.0;    // game time of the last fixed step
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    // How far the game time stands past the last fixed step, in steps (0..1), for drawing
    // positions between physics steps.
    float fixedInterpolation = 0.0f;
};

// Whether a moment `due` has come at game or real time `now`: a wait or a delayed call ends on
// the first frame whose time has reached its end. The slack absorbs rounding, far below any
// frame step: delays are often given in float (0.1f lies 1.5e-9 above a tenth, 0.4f 6e-9
// above), and the clocks add up double frame steps. Without it a wait of 0.1 s at 60 frames a
// second would end on the seventh frame instead of the sixth.
inline constexpr double kTimeReachedSlack = 1e-6;
inline bool timeReached(double now, double due) {
    return now + kTimeReachedSlack >= due;
}

// Advances a Time by one frame and tells how many fixed steps that frame owes.
class FrameClock {
public:
    // The first frame after the window regains focus is clamped to a normal frame.
    void focusRegained() { focusRegained_ = true; }
    int beginFrame(Time& time, double realDelta);

private:
    double accumulator_ = 0.0;
    bool focusRegained_ = false;
};

} // namespace eng
