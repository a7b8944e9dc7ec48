#pragma once

#include "platform/EngineSystem.h"
#include "platform/Handle.h"

#include <string>

namespace eng {
class GameObject;
class Text;
} // namespace eng

// F3 in a window shows and hides a corner of the screen with the frame time (the mean of the
// last half second, in milliseconds and frames a second), the graphics preset and the render
// scale. Its canvas is made at the first F3 and then kept across scenes, drawn above every
// other; it never takes the pointer. Add it after the window's events:
//   world.addSystem<FrameTimeOverlay>(preset, renderScale)
class FrameTimeOverlay final : public eng::EngineSystem {
public:
    FrameTimeOverlay(std::string preset, float renderScale);

    void beginFrame(eng::World& world) override;
    // The time of the frame before this one (a FrameClock's figure).
    void frameTime(double milliseconds);
    // The preset and render scale drawn with from now on.
    void setGraphics(std::string preset, float renderScale);
    bool shown() const { return shown_; }
    // What the corner says now: "16.7 ms  60 fps\npreset current  scale 1.00".
    std::string text() const;

private:
    void show(eng::World& world, bool on);

    std::string preset_;
    float renderScale_;
    bool shown_ = false;
    eng::Ref<eng::GameObject> canvas_;
    eng::Ref<eng::Text> label_;
    double windowMs_ = 0.0; // frames summed since the figure last changed
    int windowFrames_ = 0;
    double meanMs_ = 0.0; // the figure shown
};
