#pragma once

#include "platform/Math.h"

#include <vector>

namespace eng {

class Button;
class Canvas;
class GameObject;
class Joystick;
class ScrollView;
class Scrollbar;
class UiElement;
class World;

// A rectangle in window pixels: origin at the top left, y down.
struct UiRect {
    Vec2 min{0.0f}, max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    UiRect intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.min, r.max);
        return r;
    }
};

// One element as laid out this frame.
struct UiNode {
    UiElement* element = nullptr;
    UiRect rect;
    UiRect clip; // nothing outside it is drawn or pressed (a scroll view's window)
};

// What a pointer press on an element reaches: the nearest button, joystick or scroll bar on the
// element's object or above it, within its canvas.
struct UiPointerTarget {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    Scrollbar* scrollbar = nullptr;
    bool any() const { return button || joystick || scrollbar; }
};

// The layout of every shown canvas for one window size: each shown element with its rectangle,
// back to front. Scaling: the reference canvas of 1280 x 720 is scaled by the largest factor
// that fits the window, and the canvas takes the whole window at that scale.
class UiLayout {
public:
    static float scaleFor(Vec2 windowPixels);

    void build(const World& world, Vec2 windowPixels);
    // Holds nothing until built again.
    void clear();

    const std::vector<UiNode>& nodes() const { return nodes_; }
    float scale() const { return scale_; }
    Vec2 windowPixels() const { return window_; }
    // The node of an element; null when it is not laid out (hidden, or on no shown canvas).
    const UiNode* find(const UiElement& element) const;
    // The topmost enabled element that receives the pointer at a window point.
    const UiNode* hit(Vec2 point) const;
    static UiPointerTarget targetOf(const UiElement& element);
    // The scroll view whose row holds the element (its view included); null when none.
    static ScrollView* scrollViewOf(const UiElement& element);
    // How far a scroll view's row runs past its window, in window pixels (0: it fits).
    float overflowPixels(const ScrollView& view) const;

private:
    struct Frame {
        Vec2 min, max; // canvas units, y up
    };
    struct ScrollContext {
        const ScrollView* view;
        const GameObject* content;
        Frame window;
        float value;
        float spacing;
    };

    void layoutObject(const GameObject& object, const Frame& parent, const Frame* placed,
                      UiRect clip);
    // `context` by value: a scroll view inside the row pushes onto scrolls_, which may move it.
    void layoutRow(const GameObject& content, ScrollContext context, UiRect clip);
    UiRect toPixels(const Frame& f) const;
    static Frame place(const UiElement& e, const Frame& parent);

    std::vector<UiNode> nodes_;
    std::vector<ScrollContext> scrolls_;
    std::vector<std::pair<const ScrollView*, float>> overflows_;
    float scale_ = 1.0f;
    Vec2 window_{1280.0f, 720.0f};
};

} // namespace eng
