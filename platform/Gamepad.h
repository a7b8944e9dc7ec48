#pragma once

#include "platform/Math.h"

#include <bitset>

namespace eng {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The first game controller, through SDL's game-controller mapping (the same layout for every
// make). Sticks are in -1 … 1 with +y up, after a dead zone; the window fills it each frame.
class Gamepad {
public:
    bool connected = false;
    Vec2 leftStick{0.0f};
    Vec2 rightStick{0.0f};

    void beginFrame() {
        wentDown_.reset();
        wentUp_.reset();
    }
    void buttonEvent(GamepadButton button, bool down) {
        const auto i = static_cast<std::size_t>(button);
        if (down && !held_[i]) {
            wentDown_[i] = true;
        }
        if (!down && held_[i]) {
            wentUp_[i] = true;
        }
        held_[i] = down;
    }
    bool held(GamepadButton b) const { return held_[static_cast<std::size_t>(b)]; }
    bool wentDown(GamepadButton b) const { return wentDown_[static_cast<std::size_t>(b)]; }
    bool wentUp(GamepadButton b) const { return wentUp_[static_cast<std::size_t>(b)]; }
    void releaseAll() {
        for (std::size_t i = 0; i < kButtons; ++i) {
            buttonEvent(static_cast<GamepadButton>(i), false);
        }
        leftStick = rightStick = Vec2(0.0f);
    }

private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::Count);
    std::bitset<kButtons> held_, wentDown_, wentUp_;
};

} // namespace eng
