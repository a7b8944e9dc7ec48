#pragma once

#include "platform/Gamepad.h"
#include "platform/Math.h"

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Keys the game reads. The phone's back key arrives as Escape.
enum class Key {
    Unknown,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    LeftShift,
    LeftCtrl,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F3,
    F11,
    Count
};

// "Escape", "S", "Left", "Up", "Space", "3", ... ; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class PointerPhase { Down, Up, Move };

struct PointerEvent {
    int id = 0; // 0 is the mouse or the first finger
    Vec2 position{0.0f};
    PointerPhase phase = PointerPhase::Move;
};

// Input state of the current frame, filled by the window backend or the headless script before
// the frame's callbacks run.
class Input {
public:
    void beginFrame(); // forgets this frame's edges, keeps what is held

    void keyEvent(Key key, bool down);
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return wentDown_[index(key)]; }
    bool getKeyUp(Key key) const { return wentUp_[index(key)]; }

    void pointerEvent(const PointerEvent& event);
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentDown() const { return pointerDown_; }
    bool pointerWentUp() const { return pointerUp_; }
    // Pointer events of this frame, in order (the user interface walks them).
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }

    // The game controller (the window also turns its d-pad and left stick into arrow keys).
    Gamepad& gamepad() { return gamepad_; }
    const Gamepad& gamepad() const { return gamepad_; }

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::bitset<kKeys> held_, wentDown_, wentUp_;
    Vec2 pointer_{0.0f};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::vector<PointerEvent> events_;
    Gamepad gamepad_;
};

} // namespace eng
