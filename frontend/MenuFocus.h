#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <functional>
#include <optional>
#include <vector>

// Keyboard and game-controller navigation of a screen: one of `targets` holds the focus,
// shown by `highlight` around a button or `marker` over a 3D object. The arrow keys (the
// controller's d-pad and stick arrive as arrows) move it to the nearest target that way,
// Enter or the controller's A (Space) presses it, and the controller's B presses `back`.
// A target can take the focus while it is shown and can be pressed: a button that takes
// presses, or a 3D object with an enabled collider (the pointer's ray finds only those).
//   update()  every frame: keeps the focus on a target that can take it, then the keys.
class MenuFocus : public eng::Component {
public:
    std::vector<eng::ObjectRef> targets; // in reading order; the first one takes the focus
    eng::ObjectRef back;                 // what B presses (optional)
    eng::ObjectRef highlight;            // a frame put around the focused button
    eng::ObjectRef marker;               // a 3D object put over the focused 3D object
    float markerHeight = 0.8f;
    // Presses a focused 3D object (a button presses itself).
    std::function<void(eng::GameObject&)> pressObject;

    void update() override;
    void inspect(eng::Inspector& out) const override;

    eng::GameObject* focused() const { return focused_.get(); }
    void focus(eng::GameObject* target);
    // Moves the focus to the nearest target in a screen direction (+x right, +y down).
    void move(eng::Vec2 direction);
    void press(eng::GameObject* target);

    bool canFocus(const eng::GameObject* target) const;

private:
    std::optional<eng::Vec2> screenPoint(eng::GameObject& target) const;
    void showFocus();

    eng::ObjectRef focused_;
};
