// Pointer, key and script input of the user interface.
#include "platform/ui/UiSystem.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectPath.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

std::string inQuotes(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

// How far, in reference pixels, a press in a scroll view's row moves before it drags the row.
constexpr float kDragDistance = 12.0f;

float scrollValueAt(const UiRect& rect, float x) {
    const float w = rect.size().x;
    return w > 0.0f ? (x - rect.min.x) / w : 0.0f;
}

Vec2 arrowAxes(const Input& input) {
    Vec2 axes{0.0f};
    axes.x = (input.getKey(Key::Right) ? 1.0f : 0.0f) - (input.getKey(Key::Left) ? 1.0f : 0.0f);
    axes.y = (input.getKey(Key::Up) ? 1.0f : 0.0f) - (input.getKey(Key::Down) ? 1.0f : 0.0f);
    // A diagonal is as far as a touch at the rim, not further.
    const float length = glm::length(axes);
    return length > 1.0f ? axes / length : axes;
}

} // namespace

UiSystem::UiSystem() : fonts_(std::make_unique<FontLibrary>()) {}
UiSystem::~UiSystem() = default;

// --- frame ---

void UiSystem::beginFrame(World& world) {
    // Taps of an earlier frame that no pointer event claimed (a button lay over the object).
    std::erase_if(pendingTaps_, [this](const PendingTap& t) { return t.frame < frame_; });
    deliveredEvents_ = 0;
    // Where everything lies matters only to a pointer event, a held touch or stick, or an
    // arrow key; a frame with none of them (most frames of a headless run) builds no layout.
    if (world.input().pointerEvents().empty() && captures_.empty() && drives_.empty() &&
        arrowAxes(world.input()) == Vec2(0.0f)) {
        layout_.clear();
        return;
    }
    layout_.build(world, world.services().screenSize);
    deliverPointerEvents(world);
    driveJoysticks(world);
}

void UiSystem::afterUpdate(World& world, float) {
    // Events that an input source added after this system's beginFrame.
    if (deliveredEvents_ < world.input().pointerEvents().size()) {
        layout_.build(world, world.services().screenSize);
        deliverPointerEvents(world);
    }
}

void UiSystem::render(World&) {
    ++frame_;
}

void UiSystem::sceneUnloading(World&) {
    fade_.restart();
    // The objects go away with the scene; their hold actions no longer apply.
    captures_.clear();
    drives_.clear();
    pendingTaps_.clear();
}

const UiLayout& UiSystem::layout(World& world) {
    layout_.build(world, world.services().screenSize);
    return layout_;
}

std::optional<UiRect> UiSystem::screenRect(World& world, const UiElement& element) {
    if (const UiNode* n = layout(world).find(element)) {
        return n->rect;
    }
    return std::nullopt;
}

bool UiSystem::pointerOverUi(World& world, Vec2 point) {
    return layout(world).hit(point) != nullptr;
}

// --- pointer ---

void UiSystem::deliverPointerEvents(World& world) {
    const auto& events = world.input().pointerEvents();
    // Index-based: an action may add pointer events (a scripted tap) while this walks them.
    while (deliveredEvents_ < events.size()) {
        const PointerEvent e = events[deliveredEvents_++];
        switch (e.phase) {
        case PointerPhase::Down:
            pointerDown(world, e);
            break;
        case PointerPhase::Move:
            pointerMove(e);
            break;
        case PointerPhase::Up:
            pointerUp(world, e);
            break;
        }
    }
}

void UiSystem::pointerDown(World& world, const PointerEvent& e) {
    if (auto it = captures_.find(e.id); it != captures_.end()) {
        // The release of the last press never came (focus lost): end that hold first.
        Capture old = it->second;
        captures_.erase(it);
        release(old);
    }
    const UiNode* hit = layout_.hit(e.position);
    if (!hit) {
        pickScene(world, e.position);
        return;
    }
    // Copied: a button's onPointerDown actions may ask for the layout again, which rebuilds it.
    const UiNode node = *hit;
    const UiPointerTarget target = UiLayout::targetOf(*node.element);
    Capture capture;
    if (target.button) {
        // A button that cannot be pressed still takes the press, so nothing behind it reacts.
        if (target.button->pressable()) {
            capture.kind = Hold::Button;
            capture.button = target.button;
            target.button->setHeld(true);
        }
    } else if (target.joystick) {
        Joystick* j = target.joystick;
        if (j->activated && j->isActiveAndEnabled()) {
            capture.kind = Hold::Joystick;
            capture.joystick = j;
            Drive* drive = driveOf(*j);
            if (!drive) {
                drives_.push_back({j, Driver::Touch});
                drive = &drives_.back();
            }
            drive->driver = Driver::Touch;
            drive->axes = joystickAxes(*j, e.position);
            drive->movedFrame = frame_ - 1; // moves in this frame's joystick pass
        }
    } else if (target.scrollbar) {
        capture.kind = Hold::Scrollbar;
        capture.scrollbar = target.scrollbar;
        target.scrollbar->setValue(scrollValueAt(node.rect, e.position.x));
    }
    if (!target.joystick && !target.scrollbar) {
        if (ScrollView* view = UiLayout::scrollViewOf(*node.element); view && view->scrollbar) {
            capture.row = view;
            capture.start = capture.last = e.position;
            if (capture.kind == Hold::None) {
                capture.kind = Hold::Row;
            }
        }
    }
    if (capture.kind != Hold::None) {
        captures_[e.id] = capture;
    }
}

void UiSystem::pointerMove(const PointerEvent& e) {
    auto it = captures_.find(e.id);
    if (it == captures_.end()) {
        return;
    }
    Capture& c = it->second;
    if (c.row && (c.kind == Hold::Button || c.kind == Hold::Row)) {
        dragRow(c, e.position);
        return;
    }
    if (c.kind == Hold::Joystick && c.joystick) {
        if (Drive* drive = driveOf(*c.joystick); drive && drive->driver == Driver::Touch) {
            drive->axes = joystickAxes(*c.joystick, e.position);
        }
    } else if (c.kind == Hold::Scrollbar && c.scrollbar) {
        if (const UiNode* n = layout_.find(*c.scrollbar)) {
            c.scrollbar->setValue(scrollValueAt(n->rect, e.position.x));
        }
    }
}

void UiSystem::pointerUp(World& world, const PointerEvent& e) {
    auto it = captures_.find(e.id);
    if (it == captures_.end()) {
        return;
    }
    const Capture c = it->second;
    captures_.erase(it);
    if (c.kind == Hold::Button) {
        Button* b = c.button.get();
        if (!b) {
            return;
        }
        const UiNode* hit = layout_.hit(e.position);
        const bool over = hit && UiLayout::targetOf(*hit->element).button == b;
        b->setHeld(false);
        if (over && b->press()) {
            // The actions may have shown or hidden panels: what they showed wakes now, like
            // after any callback, and later events see the new layout.
            world.flushCreation();
            layout_.build(world, world.services().screenSize);
        }
        return;
    }
    if (c.kind == Hold::Scrollbar && c.scrollbar) {
        if (const UiNode* n = layout_.find(*c.scrollbar)) {
            c.scrollbar->setValue(scrollValueAt(n->rect, e.position.x));
        }
        return;
    }
    release(c);
}

void UiSystem::dragRow(Capture& c, Vec2 point) {
    ScrollView* view = c.row.get();
    if (!view) {
        return;
    }
    if (!c.dragging) {
        if (glm::length(point - c.start) <= kDragDistance * layout_.scale()) {
            return; // still a press of what it went down on
        }
        // The finger is swiping the strip, not pressing the entry it started on.
        c.dragging = true;
        if (Button* b = c.button.get()) {
            b->setHeld(false);
        }
        c.button.reset();
        c.kind = Hold::Row;
    }
    const float overflow = layout_.overflowPixels(*view);
    if (overflow > 0.0f && view->scrollbar) {
        // The row follows the finger: dragging left brings what lies to the right.
        Scrollbar& bar = *view->scrollbar;
        bar.setValue(bar.value() - (point.x - c.last.x) / overflow);
    }
    c.last = point;
}

void UiSystem::release(const Capture& capture) {
    if (capture.kind == Hold::Button && capture.button) {
        capture.button->setHeld(false);
    } else if (capture.kind == Hold::Joystick && capture.joystick) {
        endDrive(*capture.joystick);
    }
}

void UiSystem::pickScene(World& world, Vec2 point) {
    GameObject* target = nullptr;
    if (picker_) {
        if (Camera* camera = Camera::picking(world)) {
            target = picker_(world, camera->screenPointToRay(point, world.services().screenSize));
        }
    } else {
        // No ray cast to ask: a scripted tap names its object, and a press lands on it.
        auto it = std::find_if(pendingTaps_.begin(), pendingTaps_.end(), [&](const PendingTap& t) {
            return glm::length(t.point - point) < 0.5f;
        });
        if (it != pendingTaps_.end()) {
            target = it->object.get();
            pendingTaps_.erase(it);
        }
    }
    if (target && target->activeInHierarchy()) {
        world.sendMessage(*target, "OnMouseDown", {}, SendOptions::DontRequireReceiver);
    }
}

// --- joysticks ---

UiSystem::Drive* UiSystem::driveOf(const Joystick& j) {
    for (Drive& d : drives_) {
        if (d.joystick.get() == &j) {
            return &d;
        }
    }
    return nullptr;
}

void UiSystem::endDrive(const Joystick& j) {
    std::erase_if(drives_, [&](const Drive& d) { return d.joystick.get() == &j; });
    const_cast<Joystick&>(j).endMove();
}

Vec2 UiSystem::joystickAxes(const Joystick& j, Vec2 point) const {
    const UiNode* node = layout_.find(j);
    if (!node) {
        return Vec2(0.0f);
    }
    const float radius = std::min(node->rect.size().x, node->rect.size().y) * 0.5f;
    if (radius <= 0.0f) {
        return Vec2(0.0f);
    }
    Vec2 axes = (point - node->rect.center()) / radius;
    axes.y = -axes.y; // up the screen is positive
    const float length = glm::length(axes);
    return length > 1.0f ? axes / length : axes;
}

void UiSystem::driveJoysticks(World& world) {
    // A held joystick that was hidden or removed lets go.
    std::vector<Drive> gone;
    std::erase_if(drives_, [&](const Drive& d) {
        Joystick* j = d.joystick.get();
        if (j && j->isActiveAndEnabled() && layout_.find(*j)) {
            return false;
        }
        gone.push_back(d);
        return true;
    });
    for (const Drive& d : gone) {
        if (Joystick* j = d.joystick.get()) {
            j->endMove();
        }
    }
    for (auto it = captures_.begin(); it != captures_.end();) {
        Joystick* j = it->second.joystick.get();
        const bool stale = it->second.kind == Hold::Joystick && (!j || !driveOf(*j));
        it = stale ? captures_.erase(it) : std::next(it);
    }

    // Keys hold a stick only while no touch or script holds it. The sticks are gathered first:
    // a move-ended subscriber may ask for the layout again, which rebuilds it.
    const Vec2 arrows = arrowAxes(world.input());
    std::vector<Ref<Joystick>> keyed;
    for (const UiNode& n : layout_.nodes()) {
        Joystick* j = n.element->asJoystick();
        if (j && j->keys == JoystickKeys::Arrows && j->enabled() && j->activated) {
            keyed.emplace_back(j);
        }
    }
    for (const Ref<Joystick>& ref : keyed) {
        Joystick* j = ref.get();
        if (!j) {
            continue;
        }
        Drive* drive = driveOf(*j);
        const bool pressed = arrows != Vec2(0.0f);
        if (pressed && !drive) {
            drives_.push_back({j, Driver::Keys, arrows, frame_ - 1});
        } else if (pressed && drive->driver == Driver::Keys) {
            drive->axes = arrows;
        } else if (!pressed && drive && drive->driver == Driver::Keys) {
            endDrive(*j);
        }
    }

    // Every held stick reports once a frame, so what follows it eases towards the axes.
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        Drive& d = drives_[i];
        if (d.movedFrame == frame_) {
            continue;
        }
        d.movedFrame = frame_;
        if (Joystick* j = d.joystick.get()) {
            const Vec2 axes = d.axes;
            const bool byKeys = d.driver == Driver::Keys;
            j->move(axes, byKeys); // a subscriber may add drives: `d` is not used after this
        }
    }
}

Joystick* UiSystem::findJoystick(World& world, std::string_view name) const {
    Joystick* byObject = nullptr;
    for (GameObject* o : world.hierarchy()) {
        if (!o->activeInHierarchy() || o->isBeingRemoved()) {
            continue;
        }
        if (Joystick* j = o->getComponent<Joystick>()) {
            if (j->joystickName == name) {
                return j;
            }
            if (!byObject && o->name() == name) {
                byObject = j;
            }
        }
    }
    return byObject;
}

// --- automation ---

std::string UiSystem::click(World& world, std::string_view objectName) {
    GameObject* o = findByNameOrPath(world, objectName);
    if (!o) {
        return "no shown object named " + inQuotes(objectName);
    }
    Button* b = o->getComponent<Button>();
    if (!b) {
        return inQuotes(objectName) + " has no button";
    }
    if (!b->pressable()) {
        return "button " + inQuotes(objectName) + " is not interactable";
    }
    const auto* element = o->getComponent<UiElement>();
    if (!element) {
        return "button " + inQuotes(objectName) + " has no rectangle to press";
    }
    layout_.build(world, world.services().screenSize);
    const UiNode* node = layout_.find(*element);
    if (!node) {
        return "button " + inQuotes(objectName) + " is on no shown canvas";
    }
    const UiRect visible = node->rect.intersect(node->clip);
    const Vec2 point = visible.center();
    if (visible.size().x <= 0.0f || visible.size().y <= 0.0f) {
        return "button " + inQuotes(objectName) + " is scrolled out of view";
    }
    // Exactly as a pointer would: whatever lies on top at the button's centre takes the press.
    const UiNode* hit = layout_.hit(point);
    if (!hit || UiLayout::targetOf(*hit->element).button != b) {
        return "button " + inQuotes(objectName) + " is covered by " +
               inQuotes(hit ? hit->element->gameObject().name() : std::string("nothing"));
    }
    if (world.sceneChangePending()) {
        return "button " + inQuotes(objectName) + " takes no press: the scene is changing";
    }
    b->setHeld(true);
    b->setHeld(false);
    b->press();
    world.flushCreation();
    return {};
}

std::string UiSystem::tap(World& world, std::string_view objectName) {
    GameObject* o = findByNameOrPath(world, objectName);
    if (!o) {
        return "no shown object named " + inQuotes(objectName);
    }
    Camera* camera = Camera::picking(world);
    if (!camera) {
        return "no shown camera to tap through";
    }
    const Vec2 screen = world.services().screenSize;
    const Vec3 p = camera->worldToScreenPoint(o->transform().position(), screen);
    if (p.z <= camera->nearClip) {
        return inQuotes(objectName) + " is behind the picking camera";
    }
    if (p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y) {
        return inQuotes(objectName) + " is off screen at (" + std::to_string(int(p.x)) + ", " +
               std::to_string(int(p.y)) + ")";
    }
    const Vec2 point{p.x, p.y};
    pendingTaps_.push_back({point, o, frame_});
    world.input().pointerEvent({0, point, PointerPhase::Down});
    world.input().pointerEvent({0, point, PointerPhase::Up});
    return {};
}

std::string UiSystem::joystick(World& world, std::string_view name, float x, float y) {
    Joystick* j = findJoystick(world, name);
    if (!j) {
        return "no shown joystick named " + inQuotes(name);
    }
    if (!j->activated || !j->isActiveAndEnabled()) {
        return "joystick " + inQuotes(name) + " is not activated";
    }
    Drive* drive = driveOf(*j);
    if (!drive) {
        drives_.push_back({j, Driver::Script});
        drive = &drives_.back();
    }
    drive->driver = Driver::Script;
    drive->axes = glm::clamp(Vec2(x, y), Vec2(-1.0f), Vec2(1.0f));
    drive->movedFrame = frame_;
    j->move(drive->axes);
    return {};
}

std::string UiSystem::joystickEnd(World& world, std::string_view name) {
    Joystick* j = findJoystick(world, name);
    if (!j) {
        return "no shown joystick named " + inQuotes(name);
    }
    endDrive(*j);
    return {};
}

} // namespace eng
