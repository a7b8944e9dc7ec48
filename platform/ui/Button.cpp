#include "platform/ui/Button.h"

#include "platform/GameObject.h"

namespace eng {

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // Copied: an action may rebuild the list (or remove the button's object at frame end).
    const auto actions = onClick;
    for (const auto& action : actions) {
        action();
    }
    return true;
}

} // namespace eng
