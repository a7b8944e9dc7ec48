/*
 * Feeds key and pad presses into the sibling button's own pointer actions, so they take the same
 * path as a touch. held_ spans one press: update sets it before the down actions run, and letGo
 * clears it before the up actions.
 */
#include "player/ControlKey.h"

#include "platform/World.h"
#include "platform/ui/Button.h"

namespace {
void run(const std::vector<std::function<void()>>& actions) {
    // Copied: an action may change the button's lists (a control set rebuilt).
    const std::vector<std::function<void()>> copy = actions;
    for (const auto& action : copy) {
        action();
    }
}
} // namespace

void ControlKey::update() {
    eng::Button* button = button_.get(gameObject());
    if (!button) {
        return;
    }
    const eng::Input& input = world().input();
    const bool wentDown =
        input.getKeyDown(key) || (padButton && input.gamepad().wentDown(*padButton));
    const bool stillHeld = input.getKey(key) || (padButton && input.gamepad().held(*padButton));
    if (!held_ && wentDown && button->pressable()) {
        held_ = true;
        run(button->onPointerDown);
        button->press();
    } else if (held_ && !stillHeld) {
        letGo();
    }
}

void ControlKey::onDisable() {
    if (held_) {
        letGo();
    }
}

void ControlKey::letGo() {
    // Cleared first, so an up action that disables this component does not let go a second time.
    held_ = false;
    if (eng::Button* button = button_.get(gameObject())) {
        run(button->onPointerUp);
    }
}
