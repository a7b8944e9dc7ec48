/*
 * Combines keys and the optional right stick into one direction and feeds it to the joystick
 * beside it. `driving_` remembers that a move was sent, so the end event goes out once, on
 * release.
 */
#include "player/StickKeys.h"

#include "platform/World.h"
#include "platform/ui/Joystick.h"

#include <algorithm>

void StickKeys::update() {
    eng::Joystick* stick = stick_.get(gameObject());
    if (!stick || !stick->activated) {
        return;
    }
    const eng::Input& input = world().input();
    auto axis = [&](eng::Key minus, eng::Key plus) {
        // Opposite keys held together cancel to 0.
        return (input.getKey(plus) ? 1.0f : 0.0f) - (input.getKey(minus) ? 1.0f : 0.0f);
    };
    eng::Vec2 axes(axis(left, right), axis(down, up));
    if (padRightStick && input.gamepad().connected) {
        axes += input.gamepad().rightStick;
    }
    // Two keys at once give length 1.41, cut back to 1 here.
    if (glm::length(axes) > 1.0f) {
        axes = glm::normalize(axes);
    }
    if (glm::length(axes) > 0.05f) {
        driving_ = true;
        stick->move(axes, /*byKeys=*/true);
    } else if (driving_) {
        driving_ = false;
        stick->endMove();
    }
}

void StickKeys::onDisable() {
    driving_ = false;
}
