#pragma once

#include "platform/Component.h"

#include <functional>
#include <vector>

namespace eng {

// Makes the rectangle of its object (a UiElement on the same object) pressable by mouse or
// touch. A press runs the actions in order; a button that is not interactable, not enabled or
// not shown does nothing.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    Button& then(std::function<void()> action) {
        onClick.push_back(std::move(action));
        return *this;
    }
    // Runs the actions if the button can be pressed now; true when it ran them.
    bool press();

    void inspect(Inspector& out) const override { out.field("interactable", interactable); }
};

} // namespace eng
