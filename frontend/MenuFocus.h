#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Keyboard and game-controller navigation of a screen: one of `targets` holds the focus,
// shown by `highlight` around a button or `marker` over a 3D object. The arrow keys (the
// controller's d-pad and stick arrive as arrows) move it to the nearest target that way,
// Enter or the controller's A (Space) presses it, and the controller's B presses `back`.
// A target can take the focus while it is shown and can be pressed: a button that takes
// presses, or a 3D object with an enabled collider (the pointer's ray finds only those).
//
// A dialog's focus is `modal`, on the dialog's own object: while it is shown it alone takes the
// keys, the focus of the screen under it (and of a dialog shown before it) waits, and its
// frame is hidden. A focus that gains the keys acts on them from the next frame on, so the
// Enter that opened a dialog or closed one presses nothing in what comes up.
//   onEnable()  the focus starts again on the first target (a dialog opens on its first
//               control); with `buttonsInside`, the targets are first taken afresh: every
//               button under this object, in hierarchy order.
//   update()    every frame: keeps the focus on a target that can take it, then the keys.
class MenuFocus : public eng::Component {
public:
    std::vector<eng::ObjectRef> targets; // in reading order; the first one takes the focus
    eng::ObjectRef back;                 // what B presses (optional)
    bool modal = false;
    bool buttonsInside = false;
    bool escapePressesBack = false; // the Escape key presses `back` too (a pad's B comes once)
    eng::ObjectRef highlight;       // a frame put around the focused button
    eng::ObjectRef marker;          // a 3D object put over the focused 3D object
    float markerHeight = 0.8f;
    // Presses a focused 3D object (a button presses itself).
    std::function<void(eng::GameObject&)> pressObject;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    eng::GameObject* focused() const { return focused_.get(); }
    void focus(eng::GameObject* target);
    // Moves the focus to the nearest target in a screen direction (+x right, +y down).
    void move(eng::Vec2 direction);
    void press(eng::GameObject* target);

    bool canFocus(const eng::GameObject* target) const;
    // Whether this focus takes the keys now: the last shown dialog's, else the last shown.
    bool hasKeys() const;
    // A dialog's focus holds the keys in `world`, or let them go in this frame: the back key
    // belongs to the dialog, not to the screen under it.
    static bool dialogHoldsKeys(const eng::World& world);

private:
    std::optional<eng::Vec2> screenPoint(eng::GameObject& target) const;
    void showFocus();

    eng::ObjectRef focused_;
    std::uint64_t keysSince_ = 0; // the frame it gained the keys (with hadKeys_)
    bool hadKeys_ = false;

    // The focuses shown, in the order they were shown, of every world.
    static inline std::vector<MenuFocus*> shown_;
    struct DialogClosed {
        const eng::World* world;
        std::uint64_t frame;
    };
    static inline std::vector<DialogClosed> closed_;
};
