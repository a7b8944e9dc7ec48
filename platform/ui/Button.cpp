#include "platform/ui/Button.h"

#include "platform/GameObject.h"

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
