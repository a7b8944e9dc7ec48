/*
 * Moves a focus among a screen's targets with keys or a controller and presses the focused one.
 * Two lists shared by all instances decide who may act: shown_ holds the enabled focuses in order
 * of appearance, and closed_ remembers the frame in which a modal one went away. Each update()
 * first asks hasKeys(), then repairs a focus that can no longer be held, draws it, and only then
 * reads input. Moving compares screen positions, so buttons and 3D objects can be mixed in one
 * list.
 */
#include "frontend/MenuFocus.h"

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Goes depth first, so a button comes before the buttons nested in it. Buttons that cannot be
// pressed are collected too; canFocus() weeds them out at the time of use.
void buttonsUnder(eng::GameObject& object, std::vector<eng::ObjectRef>& out) {
    for (eng::GameObject* child : object.children()) {
        if (child->getComponent<eng::Button>()) {
            out.emplace_back(child);
        }
        buttonsUnder(*child, out);
    }
}

} // namespace

bool MenuFocus::canFocus(const eng::GameObject* target) const {
    if (!target || !target->activeInHierarchy() || target->isBeingRemoved()) {
        return false;
    }
    // A button's own state decides here, even if the object also has a collider.
    if (const auto* button = target->getComponent<eng::Button>()) {
        return button->pressable();
    }
    const auto* collider = target->getComponent<eng::Collider>();
    return collider && collider->enabled();
}

void MenuFocus::onEnable() {
    if (buttonsInside) {
        targets.clear();
        buttonsUnder(gameObject(), targets);
    }
    focused_.reset();
    hadKeys_ = false;
    shown_.push_back(this);
}

void MenuFocus::onDisable() {
    // The list holds plain pointers, so an entry left behind would dangle once this component is
    // destroyed.
    std::erase(shown_, this);
    if (modal) {
        const eng::World* w = &world();
        // Drops the older entry first, so each world has at most one and the list does not grow
        // with every dialog closed.
        std::erase_if(closed_, [w](const DialogClosed& c) { return c.world == w; });
        closed_.push_back({w, time().frameCount});
    }
}

// Walks from the oldest to the newest. A modal focus always takes the top place, a plain one only
// while no modal one holds it. For plain A, modal B, plain C the top goes A, B and stays B, so C
// waits although it came last.
bool MenuFocus::hasKeys() const {
    const eng::World* w = &world();
    const MenuFocus* top = nullptr;
    for (const MenuFocus* f : shown_) {
        if (&f->world() == w && (f->modal || !top || !top->modal)) {
            top = f;
        }
    }
    return top == this;
}

bool MenuFocus::dialogHoldsKeys(const eng::World& world) {
    for (const MenuFocus* f : shown_) {
        if (f->modal && &f->world() == &world) {
            return true;
        }
    }
    // Components update in some order within a frame: without this check, a screen updated after
    // the dialog closed would act on the same Escape.
    return std::any_of(closed_.begin(), closed_.end(), [&world](const DialogClosed& c) {
        return c.world == &world && c.frame == world.time().frameCount;
    });
}

void MenuFocus::update() {
    const std::uint64_t frame = time().frameCount;
    if (!hasKeys()) {
        hadKeys_ = false;
        if (eng::GameObject* frameObject = highlight.get()) {
            frameObject->setActive(false);
        }
        return;
    }
    if (!hadKeys_) {
        hadKeys_ = true;
        keysSince_ = frame;
    }
    // Covers both the first frame, when nothing is focused, and a target that was hidden, disabled
    // or removed while it had the focus. If no target qualifies, the focus stays empty.
    if (!canFocus(focused_.get())) {
        focused_.reset();
        for (const eng::ObjectRef& target : targets) {
            if (canFocus(target.get())) {
                focus(target.get());
                break;
            }
        }
    }
    showFocus();
    if (frame == keysSince_) {
        return; // the keys of the frame it came up in belong to what was there before
    }

    const eng::Input& input = world().input();
    // One direction per frame: with several arrows going down together, the first match in this
    // chain wins.
    if (input.getKeyDown(eng::Key::Left)) {
        move({-1.0f, 0.0f});
    } else if (input.getKeyDown(eng::Key::Right)) {
        move({1.0f, 0.0f});
    } else if (input.getKeyDown(eng::Key::Up)) {
        move({0.0f, -1.0f});
    } else if (input.getKeyDown(eng::Key::Down)) {
        move({0.0f, 1.0f});
    }
    if (input.getKeyDown(eng::Key::Return) || input.getKeyDown(eng::Key::Space)) {
        press(focused_.get());
    }
    if (input.gamepad().wentDown(eng::GamepadButton::B) ||
        (escapePressesBack && input.getKeyDown(eng::Key::Escape))) {
        press(back.get());
    }
}

// Takes the target unchecked; the next update() that has the keys replaces it if canFocus()
// refuses it.
void MenuFocus::focus(eng::GameObject* target) {
    focused_ = target;
    showFocus();
}

void MenuFocus::move(eng::Vec2 direction) {
    eng::GameObject* from = focused_.get();
    if (!from) {
        return;
    }
    const std::optional<eng::Vec2> origin = screenPoint(*from);
    if (!origin) {
        return;
    }
    eng::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const eng::ObjectRef& ref : targets) {
        eng::GameObject* candidate = ref.get();
        if (candidate == from || !canFocus(candidate)) {
            continue;
        }
        const std::optional<eng::Vec2> point = screenPoint(*candidate);
        if (!point) {
            continue;
        }
        const eng::Vec2 offset = *point - *origin;
        const float along = offset.x * direction.x + offset.y * direction.y;
        // Skips targets behind, level with or less than about a pixel ahead of the origin, so
        // pressing Right cannot pick something straight above.
        if (along <= 1.0f) {
            continue;
        }
        // Straight ahead beats nearer but far off to the side.
        const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Moving right, a target offset by (100, 0) scores 100, while one at (60, 40) scores 60 +
        // 2 * 40 = 140 and loses although it is closer. On a tie the earlier entry in `targets`
        // stays.
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) {
        focus(best);
    }
}

// Checks again at the moment of pressing, which also makes an unset or hidden `back` do nothing.
void MenuFocus::press(eng::GameObject* target) {
    if (!canFocus(target)) {
        return;
    }
    if (auto* button = target->getComponent<eng::Button>()) {
        button->press();
    } else if (pressObject) {
        pressObject(*target);
    }
}

// Gives UI elements the centre of their screen rectangle and other objects their projected
// position. An empty result takes the object out of move(), as origin or as candidate.
std::optional<eng::Vec2> MenuFocus::screenPoint(eng::GameObject& target) const {
    eng::World& w = world();
    if (const auto* element = target.getComponent<eng::UiElement>()) {
        auto* ui = w.system<eng::UiSystem>();
        if (!ui) {
            return std::nullopt;
        }
        if (const auto rect = ui->screenRect(w, *element)) {
            return rect->center();
        }
        return std::nullopt;
    }
    const eng::Camera* camera = eng::Camera::picking(w);
    if (!camera) {
        return std::nullopt;
    }
    const eng::Vec3 p =
        camera->worldToScreenPoint(target.transform().position(), w.services().screenSize);
    return eng::Vec2{p.x, p.y};
}

void MenuFocus::showFocus() {
    eng::GameObject* target = focused_.get();
    const bool onButton = target && target->getComponent<eng::UiElement>() != nullptr;
    if (eng::GameObject* frame = highlight.get()) {
        if (onButton) {
            // This runs every frame, so the frame is attached only when the focus has changed.
            if (frame->parent() != target) {
                frame->setParent(target, false);
            }
            frame->setActive(true);
        } else {
            frame->setActive(false);
        }
    }
    if (eng::GameObject* pin = marker.get()) {
        if (target && !onButton) {
            // Placed anew each frame, so the marker follows a moving object.
            pin->transform().setPosition(target->transform().position() +
                                         eng::Vec3{0.0f, markerHeight, 0.0f});
            pin->setActive(true);
        } else {
            pin->setActive(false);
        }
    }
}

void MenuFocus::inspect(eng::Inspector& out) const {
    const eng::GameObject* target = focused_.get();
    out.field("focused", target ? std::string_view(target->name()) : std::string_view());
}
