#pragma once

#include "platform/Math.h"

namespace eng {

// The short fade from dark that opens every screen: full at the first frame drawn after a
// scene loads, gone `kSeconds` of real time later. It counts real time, so a paused level's
// dialogs still fade, and it is drawn only: the screen under it takes presses from its first
// frame, in a window as in a headless run.
class ScreenFade {
public:
    static constexpr double kSeconds = 0.25;
    static inline const Vec4 kColor{0.02f, 0.03f, 0.06f, 1.0f};

    // A scene is about to load: the next frame drawn starts the fade.
    void restart() { startedAt_ = -1.0; }
    // The colour over the window at real time `now` (seconds); transparent once it is over.
    Vec4 cover(double now);

private:
    double startedAt_ = -1.0;
};

} // namespace eng
