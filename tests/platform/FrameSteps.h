#pragma once

// The frame steps the game runs at: a window at 60 frames a second, and headless runs at
// --dt 0.05 and --dt 0.025; with how many of their frames a tenth of a second of game time
// takes. A wait ends on the first frame that reaches its end, never one frame later.
struct FrameStep {
    double dt;
    int framesPerTenth;
};

inline constexpr FrameStep kFrameSteps[] = {
    {1.0 / 60.0, 6},
    {1.0 / 20.0, 2},
    {1.0 / 40.0, 4},
};
