#pragma once

#include "platform/Component.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/SiblingRef.h"

#include <optional>

namespace eng {
class Image;
}

// Lights the on-screen control on its object (its Image) while the desktop key or the pad
// button that does the same is held, so a player at a keyboard sees which control a key is:
// the control's colour goes most of the way to white, and back when the key comes up or the
// control hides.
//   update()     every frame: lit exactly while the key or pad button is held.
//   onDisable()  the control hid: its own colour again.
class KeyLight : public eng::Component {
public:
    eng::Key key = eng::Key::Unknown;
    std::optional<eng::GamepadButton> padButton;
    float lightness = 0.55f; // of the way from the control's colour to white

    bool lit() const { return lit_; }

    void update() override;
    void onDisable() override;
    void inspect(eng::Inspector& out) const override;

private:
    void setLit(bool lit);

    bool lit_ = false;
    eng::Vec4 ownColor_{1.0f};
    eng::SiblingRef<eng::Image> image_;
};
