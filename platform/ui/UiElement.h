#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {

class Joystick;

// A rectangle of the user interface, laid out on a canvas of 1280 x 720 reference pixels that
// is scaled to the window. Anchors are fractions of the parent rectangle (0,0 bottom left, 1,1
// top right); with both anchors equal the element keeps `size`, else it stretches between them
// and `size` is added to that span (0: exactly the span, -20: 10 pixels in from each side).
// `position` offsets the pivot from the anchor point, in reference pixels. An object has one
// rectangle, given by its first UiElement (further ones on it, an Image under a Joystick, share
// it); its children are laid out in it, and an object without one passes its parent's on. The
// object's Transform plays no part.
class UiElement : public Component {
public:
    static constexpr Vec2 kReferenceSize{1280.0f, 720.0f};

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 40.0f};
    // Later elements (later siblings, children) draw above earlier ones, and pointer presses
    // test the topmost first. An element that receives the pointer takes presses on its
    // rectangle and blocks everything below it; the press goes to the nearest button, joystick
    // or scroll bar on its object or above it.
    bool receivesPointer = true;

    UiElement* asUiElement() override { return this; }
    // The element as an on-screen joystick, or none: asked of every element each frame.
    virtual Joystick* asJoystick() { return nullptr; }

    // Places the element at an anchor of its parent with a size (a common builder shortcut).
    UiElement& place(Vec2 anchor, Vec2 offset, Vec2 elementSize) {
        anchorMin = anchorMax = anchor;
        position = offset;
        size = elementSize;
        return *this;
    }
    UiElement& stretch() {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        size = {0.0f, 0.0f};
        position = {0.0f, 0.0f};
        return *this;
    }
};

} // namespace eng
