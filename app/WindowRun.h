#pragma once

#include "app/InputScript.h"
#include "app/Options.h"

#include <memory>
#include <optional>

namespace eng {
class World;
}

// How a window run's frames are paced.
struct WindowPacing {
    // A fixed game step for every frame instead of the real time between frames: a scripted run
    // in a page then plays the frames a headless run plays.
    std::optional<double> fixedStep;
    // While paused the desktop loop sleeps on the window's events; a browser's loop must never
    // block, so its paused frames only look at the events and return.
    bool waitWhilePaused = true;
};

// One run of the frame loop in a window, in three steps so that the desktop's own loop and a
// browser's animation frames drive the same frames: start opens the window and adds the run's
// systems, frame runs one frame (or, paused, one look at the window's events), finish writes
// what the run leaves (the frame report, the dump) and gives the exit code (0 normal end, 1 no
// window, an internal error or a dump or screenshot that could not be written).
class WindowRun {
public:
    // Null when the run cannot start, with its exit code in `exitCode` (1: no window, or a
    // frame report that cannot be written). The world, options and script must outlive the run.
    static std::unique_ptr<WindowRun> start(eng::World& world, const Options& options,
                                            const ParsedScript& script, WindowPacing pacing,
                                            int& exitCode);
    // Releases the renderer's GL objects while the window's context still exists.
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Runs one frame; false once the run is over (the frames are done, the script quit, the
    // window closed or the game asked to quit), after which only finish is called.
    bool frame();
    // The run's end: the frame report's summary, the final dump; returns the exit code.
    int finish();
    // The window went to the background or came back without a window event (a browser tab
    // hidden or shown): paused and silent until it is back. A measured run plays on.
    void setBackground(bool background);
    long framesRun() const;
    bool paused() const;

private:
    struct State;
    explicit WindowRun(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The desktop's loop: runs the window until the run is over; returns finish's exit code.
int runWindowed(eng::World& world, const Options& options, const ParsedScript& script);
