#pragma once

#include "platform/Component.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/SiblingRef.h"

#include <optional>

namespace eng {
class Button;
}

// A desktop key (and a game-controller button) for the on-screen button on its object. Going
// down it holds the button (its pointer-down actions) and presses it (its click actions);
// coming up it lets go (its pointer-up actions). It acts only while the button is shown and
// pressable, so a hidden control set cannot be driven from the keyboard; hidden while held,
// the button is let go.
class ControlKey : public eng::Component {
public:
    eng::Key key = eng::Key::Unknown;
    std::optional<eng::GamepadButton> padButton;

    bool held() const { return held_; }

    void update() override;
    void onDisable() override;

private:
    void letGo();

    bool held_ = false;
    eng::SiblingRef<eng::Button> button_;
};
