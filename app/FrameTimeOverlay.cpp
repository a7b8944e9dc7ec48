/*
 * Averages frame times over short windows and shows the result in a corner label. frameTime feeds
 * the average whether or not the label is shown, so hiding it loses no frames. beginFrame toggles
 * the label on F3 and, while it is shown, rewrites it from text(), so new graphics settings appear
 * at the next frame.
 */
#include "app/FrameTimeOverlay.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

#include <cstdio>

namespace {

constexpr double kFigureEveryMs = 500.0; // a figure that changes every frame cannot be read
constexpr int kAboveEverything = 1000;

} // namespace

FrameTimeOverlay::FrameTimeOverlay(std::string preset, float renderScale)
    : preset_(std::move(preset)), renderScale_(renderScale) {}

void FrameTimeOverlay::frameTime(double milliseconds) {
    windowMs_ += milliseconds;
    ++windowFrames_;
    // A mean of zero stands for no figure yet, so the first frame gives one at once instead of
    // after half a second. From then on, 20 ms frames close a window at the 25th: 500 / 25 = 20
    // ms.
    if (windowMs_ >= kFigureEveryMs || meanMs_ == 0.0) {
        meanMs_ = windowMs_ / windowFrames_;
        windowMs_ = 0.0;
        windowFrames_ = 0;
    }
}

void FrameTimeOverlay::setGraphics(std::string preset, float renderScale) {
    preset_ = std::move(preset);
    renderScale_ = renderScale;
}

std::string FrameTimeOverlay::text() const {
    char line[128];
    // Before the first figure this prints 0 fps rather than dividing by zero.
    std::snprintf(line, sizeof line, "%.1f ms  %.0f fps\npreset %s  scale %.2f", meanMs_,
                  meanMs_ > 0.0 ? 1000.0 / meanMs_ : 0.0, preset_.c_str(),
                  static_cast<double>(renderScale_));
    return line;
}

void FrameTimeOverlay::beginFrame(eng::World& world) {
    if (world.input().getKeyDown(eng::Key::F3)) {
        show(world, !shown_);
    }
    if (shown_ && label_) {
        label_->text = text();
    }
}

// Hiding before the first show builds nothing; once the canvas exists, a call only switches it on
// or off.
void FrameTimeOverlay::show(eng::World& world, bool on) {
    shown_ = on;
    if (!canvas_) {
        if (!on) {
            return;
        }
        eng::GameObject* canvas =
            eng::ui::createCanvas(world, "frameTimeOverlay", kAboveEverything);
        world.keepAcrossScenes(canvas);
        canvas_ = canvas;
        eng::Image* back =
            eng::ui::createImage(world, canvas, "frameTimeBack", {0.0f, 0.0f, 0.0f, 0.55f});
        back->place({0.0f, 1.0f}, {8.0f, -8.0f}, {380.0f, 64.0f});
        back->pivot = {0.0f, 1.0f};
        back->receivesPointer = false;
        eng::Text* label =
            eng::ui::createLabel(world, &back->gameObject(), "frameTimeText", text(), 22.0f);
        label->align = eng::TextAlign::Left;
        label->color = {0.85f, 1.0f, 0.85f, 1.0f};
        label->size = {-16.0f, 0.0f};
        label_ = label;
    }
    canvas_->setActive(on);
}
