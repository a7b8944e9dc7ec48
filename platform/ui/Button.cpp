#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace eng {
namespace {

void runAll(const std::vector<std::function<void()>>& list) {
    // Copied: an action may rebuild the list (or remove the button's object at frame end).
    const auto actions = list;
    for (const auto& action : actions) {
        action();
    }
}

} // namespace

bool Button::press() {
    if (!pressable()) {
        return false;
    }
    // The screen has asked to leave and ends with this frame: a second finger or a double tap
    // on a slow phone must not act on it again (a level skipped, a reward taken twice).
    if (world().sceneChangePending()) {
        return false;
    }
    runAll(onClick);
    return true;
}

void Button::setHeld(bool held) {
    if (held == held_) {
        return;
    }
    held_ = held;
    runAll(held ? onPointerDown : onPointerUp);
}

} // namespace eng
