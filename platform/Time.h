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
