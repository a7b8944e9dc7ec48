#pragma once

#include "platform/Input.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace eng {

// The game's key for an SDL key code (SDL_Keycode); the phone's back key is Escape.
std::optional<Key> keyFromSdl(std::int32_t keycode);

// The arrow keys a stick holds, in the order Left, Right, Up, Down: a direction goes down past
// half way and comes back up below a third, so a stick resting near the edge does not flicker.
std::bitset<4> stickArrows(Vec2 stick, std::bitset<4> held);

// A stick axis from SDL's -32768 … 32767 to -1 … 1 after a dead zone of a fifth.
float stickAxis(std::int16_t raw);

// Turns SDL's input events into the world's Input: keys (without repeats), the mouse and each
// finger as pointers in drawable pixels, and the first game controller, whose d-pad and left
// stick also press the arrow keys and whose A, X, B and Start press Space, S, Escape and Return.
class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `pixelScale`: drawable pixels per window unit; `drawable`: the drawable size.
    void handle(const SDL_Event& event, Input& input, Vec2 pixelScale, Vec2 drawable);
    // Lets go of everything held (the window lost focus, so its key-up events never come).
    void releaseAll(Input& input);

private:
    int fingerSlot(std::int64_t finger, bool allocate);
    void controllerButton(Input& input, std::uint8_t button, bool down);
    void updateArrows(Input& input);

    std::vector<std::int64_t> fingers_; // pointer id - 0 → SDL finger id; -1 is a free slot
    _SDL_GameController* controller_ = nullptr;
    std::int32_t controllerId_ = -1;
    std::bitset<4> arrowsHeld_;  // arrow keys this class holds down
    std::bitset<4> stickArrows_; // of them, from the stick
};

} // namespace eng
