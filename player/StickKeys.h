#pragma once

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/SiblingRef.h"

namespace eng {
class Joystick;
}

// Drives the on-screen joystick on its object from four desktop keys and, when asked, the game
// controller's right stick, as a touch would: a moved event every frame while any is held, a
// move-ended event when all are let go. Only while the joystick is shown and activated.
class StickKeys : public eng::Component {
public:
    eng::Key left = eng::Key::Unknown, right = eng::Key::Unknown;
    eng::Key down = eng::Key::Unknown, up = eng::Key::Unknown;
    bool padRightStick = false;

    void update() override;
    void onDisable() override;

private:
    bool driving_ = false;
    eng::SiblingRef<eng::Joystick> stick_;
};
