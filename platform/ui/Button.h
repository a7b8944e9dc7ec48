#pragma once

#include "platform/Component.h"

#include <functional>
#include <vector>

namespace eng {

// Makes the rectangle of its object (a UiElement on the same object) pressable by mouse or
// touch. A press runs the actions in order; a button that is not interactable, not enabled or
// not shown does nothing, and so does every button once a scene change has been asked for in
// this frame (the change takes effect at its end): the first press that leaves a screen is the
// last one it takes.
//
// A press is a pointer that goes down on the button and comes up over the same button; a
// pointer that slides off before it is released presses nothing. `onPointerDown` and
// `onPointerUp` see the hold itself (a throttle held down): the first runs when a pointer goes
// down on an interactable button, the second when that pointer is released, wherever it is.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    // Tints the button's image while a pointer holds it, and while it is not interactable.
    Vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    Vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
    // The outline drawn round the button while it has the keyboard's or the pad's focus.
    Vec4 focusColor{1.0f, 0.96f, 0.78f, 1.0f};

    Button& then(std::function<void()> action) {
        onClick.push_back(std::move(action));
        return *this;
    }
    // Runs the actions if the button can be pressed now and no scene change is pending; true
    // when it ran them.
    bool press();
    // Whether it can be pressed now: interactable, enabled and shown.
    bool pressable() const { return interactable && isActiveAndEnabled(); }

    // Set by the user interface while a pointer that went down on the button is held.
    bool held() const { return held_; }
    void setHeld(bool held);
    // Whether the button is the one the keyboard or the pad would press; set by whoever moves
    // the focus. Drawing only: presses by pointer or script go to any button as before.
    bool focused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }

    void inspect(Inspector& out) const override { out.field("interactable", interactable); }

private:
    bool held_ = false;
    bool focused_ = false;
};

} // namespace eng
