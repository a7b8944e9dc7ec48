/*
 * Walks the objects under each shown canvas and records a pixel rectangle and a clip for their
 * elements, parents before children, so later nodes lie on top. Positions are worked out in canvas
 * units with y up and flipped to window pixels when stored. layoutObject recurses down the tree
 * and hands a scroll view's content to layoutRow, which sets the entries side by side and calls
 * back for each. find, hit and overflowPixels read what the last build left, while targetOf and
 * scrollViewOf climb the live objects and need no build.
 */
#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiElement.h"

#include <algorithm>

namespace eng {
namespace {

// The element that gives the object its rectangle. An object without one counts as an entry of
// zero size in a row.
const UiElement* firstElement(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (const UiElement* e = c->asUiElement()) {
            return e;
        }
    }
    return nullptr;
}

} // namespace

float UiLayout::scaleFor(Vec2 windowPixels) {
    if (windowPixels.x <= 0.0f || windowPixels.y <= 0.0f) {
        return 1.0f;
    }
    // The tighter direction decides: 1920 x 720 gives min(1.5, 1) = 1.
    return std::min(windowPixels.x / UiElement::kReferenceSize.x,
                    windowPixels.y / UiElement::kReferenceSize.y);
}

void UiLayout::clear() {
    nodes_.clear();
    scrolls_.clear();
    overflows_.clear();
}

void UiLayout::build(const World& world, Vec2 windowPixels) {
    clear();
    if (windowPixels.x <= 0.0f || windowPixels.y <= 0.0f) {
        windowPixels = UiElement::kReferenceSize;
    }
    window_ = windowPixels;
    scale_ = scaleFor(windowPixels);
    // The canvas is the window in canvas units, not the reference size: at 1920 x 720 it is 1920
    // wide, so edge anchors reach the real window edges.
    const Frame screen{{0.0f, 0.0f}, windowPixels / scale_};
    const UiRect everything{{-1e9f, -1e9f}, {1e9f, 1e9f}};
    for (Canvas* canvas : Canvas::shown(world)) {
        layoutObject(canvas->gameObject(), screen, nullptr, everything);
    }
}

UiLayout::Frame UiLayout::place(const UiElement& e, const Frame& parent) {
    const Vec2 span = parent.max - parent.min;
    const Vec2 anchorLow = parent.min + e.anchorMin * span;
    const Vec2 anchorHigh = parent.min + e.anchorMax * span;
    // The size adds to the anchor span, which is zero for equal anchors. For a parent from 0 to
    // 1000, anchors 0 and 1, size -20 and a centred pivot, the width is 980 and the element runs
    // from 10 to 990.
    const Vec2 size = (anchorHigh - anchorLow) + e.size;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * e.pivot + e.position;
    const Vec2 min = pivotAt - e.pivot * size;
    return {min, min + size};
}

UiRect UiLayout::toPixels(const Frame& f) const {
    // Flipping y swaps the edges, so the frame's top gives the smaller pixel y: in a 720 pixel
    // window at scale 1, a frame from 100 to 150 becomes 570 to 620.
    return {{f.min.x * scale_, window_.y - f.max.y * scale_},
            {f.max.x * scale_, window_.y - f.min.y * scale_}};
}

// A non-null `placed` is a rectangle the row has already chosen and overrides the object's own
// anchors. An inactive object takes its whole subtree out of the layout.
void UiLayout::layoutObject(const GameObject& object, const Frame& parent, const Frame* placed,
                            UiRect clip) {
    if (!object.activeInHierarchy() || object.isBeingRemoved()) {
        return;
    }
    // One look at each component finds the elements and the scroll view among them: the layout
    // is built every frame.
    const std::size_t own = nodes_.size();
    const ScrollView* view = nullptr;
    for (const auto& c : object.components()) {
        if (UiElement* e = c->asUiElement()) {
            // The rectangle stays empty until the first element is known, and is then filled in
            // for all nodes from index `own` on.
            nodes_.push_back({e, {}, clip});
            if (!view && dynamic_cast<const ScrollView*>(e)) {
                view = object.getComponent<ScrollView>(); // the first one not being removed
            }
        }
    }
    const UiElement* first = nodes_.size() > own ? nodes_[own].element : nullptr;
    Frame frame = placed ? *placed : (first ? place(*first, parent) : parent);
    const UiRect pixels = toPixels(frame);
    for (std::size_t i = own; i < nodes_.size(); ++i) {
        nodes_[i].rect = pixels;
    }

    const bool scrolls = view && view->content;
    if (scrolls) {
        const float value = view->scrollbar ? view->scrollbar->value() : 0.0f;
        scrolls_.push_back({view, view->content.get(), frame, value, view->spacing});
    }
    for (const GameObject* child : object.children()) {
        // Content may lie deeper than a direct child, so open scroll views are kept on a stack;
        // the search from the back finds the innermost. Only the row gets the narrower clip, so a
        // scroll bar beside it is not cut.
        auto context = std::find_if(scrolls_.rbegin(), scrolls_.rend(),
                                    [&](const ScrollContext& s) { return s.content == child; });
        if (context != scrolls_.rend()) {
            layoutRow(*child, *context, clip.intersect(toPixels(context->window)));
        } else {
            layoutObject(*child, frame, nullptr, clip);
        }
    }
    if (scrolls) {
        scrolls_.pop_back();
    }
}

// Measures all entries first and places them afterwards, because the row's left edge depends on
// its total width.
void UiLayout::layoutRow(const GameObject& content, ScrollContext context, UiRect clip) {
    if (!content.activeInHierarchy() || content.isBeingRemoved()) {
        return;
    }
    const Frame& view = context.window;
    const float viewHeight = view.max.y - view.min.y;
    struct Cell {
        const GameObject* object;
        Vec2 size;
    };
    std::vector<Cell> cells;
    float total = 0.0f;
    for (const GameObject* child : content.children()) {
        if (!child->activeInHierarchy() || child->isBeingRemoved()) {
            continue; // hidden entries leave no gap
        }
        Vec2 size{0.0f};
        if (const UiElement* e = firstElement(*child)) {
            size = e->size;
            // Only vertical anchors stretch an entry: in a view 200 high, anchors 0 to 1 with
            // size.y -20 give 180. Its width is size.x alone.
            if (e->anchorMin.y != e->anchorMax.y) {
                size.y += viewHeight * (e->anchorMax.y - e->anchorMin.y);
            }
        }
        // Spacing goes between entries only: three of width 100 with spacing 10 make 320.
        total += (cells.empty() ? 0.0f : context.spacing) + size.x;
        cells.push_back({child, size});
    }
    // The scroll value runs the row from its start at the view's left edge (0) to its end at the
    // view's right edge (1); a row narrower than the view does not move.
    const float overflow = std::max(0.0f, total - (view.max.x - view.min.x));
    overflows_.emplace_back(context.view, overflow * scale_);
    // A row of 320 in a view of 200 overflows by 120, so value 0.5 shifts it 60 to the left.
    const float left = view.min.x - context.value * overflow;

    // The content node itself spans the row, and its own elements draw behind the entries.
    const Frame row{{left, view.min.y}, {left + total, view.max.y}};
    const UiRect rowPixels = toPixels(row);
    for (const auto& c : content.components()) {
        if (UiElement* e = c->asUiElement()) {
            nodes_.push_back({e, rowPixels, clip});
        }
    }
    float x = left;
    const float middle = (view.min.y + view.max.y) * 0.5f;
    for (const Cell& cell : cells) {
        const Frame placed{{x, middle - cell.size.y * 0.5f},
                           {x + cell.size.x, middle + cell.size.y * 0.5f}};
        layoutObject(*cell.object, row, &placed, clip);
        x += cell.size.x + context.spacing;
    }
}

// The pointer is good only until the next build or clear.
const UiNode* UiLayout::find(const UiElement& element) const {
    for (const UiNode& n : nodes_) {
        if (n.element == &element) {
            return &n;
        }
    }
    return nullptr;
}

const UiNode* UiLayout::hit(Vec2 point) const {
    // Backwards, since the last node is drawn on top. The clip test keeps entries scrolled out of
    // view from taking presses.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (it->element->receivesPointer && it->element->enabled() && it->rect.contains(point) &&
            it->clip.contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

ScrollView* UiLayout::scrollViewOf(const UiElement& element) {
    // The view is looked for before the canvas check, so one on the canvas object itself still
    // counts; the climb never leaves the nearest canvas.
    for (const GameObject* o = &element.gameObject(); o; o = o->parent()) {
        if (auto* view = o->getComponent<ScrollView>()) {
            return view;
        }
        if (o->getComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

float UiLayout::overflowPixels(const ScrollView& view) const {
    for (const auto& [v, pixels] : overflows_) {
        if (v == &view) {
            return pixels;
        }
    }
    // Also the answer for a view that was not laid out.
    return 0.0f;
}

UiPointerTarget UiLayout::targetOf(const UiElement& element) {
    UiPointerTarget target;
    // The nearest object with a target wins, so a press on a label under a button reaches that
    // button.
    for (const GameObject* o = &element.gameObject(); o; o = o->parent()) {
        target.joystick = o->getComponent<Joystick>();
        target.scrollbar = o->getComponent<Scrollbar>();
        target.button = o->getComponent<Button>();
        if (target.any() || o->getComponent<Canvas>()) {
            break;
        }
    }
    // One target per press: a joystick or scroll bar wins over a button on the same object.
    if (target.joystick || target.scrollbar) {
        target.button = nullptr;
    }
    if (target.joystick) {
        target.scrollbar = nullptr;
    }
    return target;
}

} // namespace eng
