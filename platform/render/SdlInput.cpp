/*
 * Turns SDL events into the key, pointer and gamepad events of an Input. Each event goes to
 * handle, which translates codes and scales positions to drawable pixels before passing them on.
 * Mouse and touch share the pointer numbers, and controller buttons also act as keys. The D-pad
 * and the left stick are merged into one set of arrow keys, so what was last sent is remembered
 * between events. releaseAll drops everything held and clears that memory along with the finger
 * slots.
 */
#include "platform/render/SdlInput.h"

#include "platform/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace eng {
namespace {

// The order left, right, up, down is shared by index with stickArrows, the D-pad array in
// updateArrows and arrowsHeld_; change them together.
constexpr std::array<Key, 4> kArrows = {Key::Left, Key::Right, Key::Up, Key::Down};

// Buttons without a case, such as the guide button and the stick clicks, give nothing, and
// controllerButton then ignores the event.
std::optional<GamepadButton> gamepadButton(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// The key a controller button stands for, so menus and firing work without the mouse.
std::optional<Key> keyOfButton(GamepadButton b) {
    // The D-pad gives no key here because updateArrows merges it with the stick; mapping it here
    // as well would send its arrows twice.
    switch (b) {
    case GamepadButton::A:
        return Key::Space;
    case GamepadButton::X:
        return Key::S;
    case GamepadButton::B:
    case GamepadButton::Back:
        return Key::Escape;
    case GamepadButton::Start:
        return Key::Return;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Key> keyFromSdl(std::int32_t keycode) {
    // SDL's letter codes are consecutive, so an offset is enough as long as Key lists A to Z in
    // order too: SDLK_c is 2 past SDLK_a and gives the key 2 past Key::A. The digits below work
    // the same way from Num0.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (keycode - SDLK_0));
    }
    switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

// Two thresholds keep an arrow from flickering when the stick rests near the limit: an arrow goes
// down above 0.5 and stays down until the stick falls to 0.33 or below. At x = 0.4 a held right
// arrow stays held, but a released one stays released. Both thresholds are positive, so opposite
// arrows are never on together, while a diagonal can give two.
std::bitset<4> stickArrows(Vec2 stick, std::bitset<4> held) {
    constexpr float kPress = 0.5f, kRelease = 0.33f;
    const std::array<float, 4> amount = {-stick.x, stick.x, stick.y, -stick.y};
    std::bitset<4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = amount[i] > (held[i] ? kRelease : kPress);
    }
    return out;
}

// Maps a raw axis value to -1..1 with a dead zone in the middle. The rest of the travel is
// stretched so that the output starts from 0 at the edge of the zone instead of jumping to 0.2:
// half travel gives (0.5 - 0.2) / 0.8 = 0.375.
float stickAxis(std::int16_t raw) {
    constexpr float kDeadZone = 0.2f;
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kDeadZone) {
        return 0.0f;
    }
    return std::copysign((magnitude - kDeadZone) / (1.0f - kDeadZone), v);
}

SdlInput::SdlInput() = default;

// The controller handle is owned here, so this object must be destroyed before SDL shuts down.
SdlInput::~SdlInput() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
}

// Gives the pointer number of a finger, or -1 for an unknown one when allocate is false. An entry
// of -1 marks a free slot. Slots never shift while a finger is down: if finger 0 of two lifts, the
// other stays pointer 1 and the next touch takes 0.
int SdlInput::fingerSlot(std::int64_t finger, bool allocate) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == finger) {
            return static_cast<int>(i);
        }
    }
    if (!allocate) {
        return -1;
    }
    // The first finger down takes pointer 0, as the mouse does on a desktop.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlInput::controllerButton(Input& input, std::uint8_t button, bool down) {
    const auto b = gamepadButton(button);
    if (!b) {
        return;
    }
    input.gamepad().buttonEvent(*b, down);
    if (const auto key = keyOfButton(*b)) {
        input.keyEvent(*key, down);
    }
    updateArrows(input);
}

// Sends an arrow event only when the combined state changes, so letting go of the D-pad while the
// stick still points the same way keeps the arrow down. The pad's buttons and stick must be up to
// date before the call.
void SdlInput::updateArrows(Input& input) {
    const Gamepad& pad = input.gamepad();
    stickArrows_ = stickArrows(pad.leftStick, stickArrows_);
    const std::array<bool, 4> dpad = {
        pad.held(GamepadButton::DpadLeft), pad.held(GamepadButton::DpadRight),
        pad.held(GamepadButton::DpadUp), pad.held(GamepadButton::DpadDown)};
    for (std::size_t i = 0; i < 4; ++i) {
        const bool want = dpad[i] || stickArrows_[i];
        if (want != arrowsHeld_[i]) {
            arrowsHeld_[i] = want;
            input.keyEvent(kArrows[i], want);
        }
    }
}

void SdlInput::releaseAll(Input& input) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        if (input.getKey(static_cast<Key>(k))) {
            input.keyEvent(static_cast<Key>(k), false);
        }
    }
    // Nobody lifted a finger: the pointers let go far off the window, so the button a finger
    // rests on is released without being pressed.
    const Vec2 nowhere{-1e6f, -1e6f};
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] != -1) {
            input.pointerEvent({static_cast<int>(i), nowhere, PointerPhase::Up});
            fingers_[i] = -1;
        }
    }
    // A mouse press uses pointer 0 without a finger slot, so the loop above does not release it.
    if (input.pointerHeld()) {
        input.pointerEvent({0, nowhere, PointerPhase::Up});
    }
    input.gamepad().releaseAll();
    // The key loop has already let the arrows go. Forgetting them here lets a stick that is still
    // pushed press its arrow again at its next event.
    arrowsHeld_.reset();
    stickArrows_.reset();
}

void SdlInput::handle(const SDL_Event& e, Input& input, Vec2 pixelScale, Vec2 drawable) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeated key-downs are dropped, so a held key counts as one press.
        if (e.key.repeat == 0) {
            if (const auto key = keyFromSdl(e.key.keysym.sym)) {
                input.keyEvent(*key, e.type == SDL_KEYDOWN);
            }
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers below; SDL's copies of them as mouse clicks are skipped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            input.pointerEvent(
                {0,
                 {e.button.x * pixelScale.x, e.button.y * pixelScale.y},
                 e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up});
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.pointerEvent(
                {0, {e.motion.x * pixelScale.x, e.motion.y * pixelScale.y}, PointerPhase::Move});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const bool down = e.type == SDL_FINGERDOWN;
        // Only a touch going down may claim a slot; a move or lift of a finger that releaseAll has
        // forgotten is dropped.
        const int slot = fingerSlot(e.tfinger.fingerId, down);
        if (slot < 0) {
            break;
        }
        const PointerPhase phase = down                     ? PointerPhase::Down
                                   : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
        // SDL gives finger positions as fractions of the window, unlike the mouse, so they are
        // multiplied by the drawable size: 0.5 on a width of 1920 is pixel 960.
        input.pointerEvent({slot, {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y}, phase});
        if (phase == PointerPhase::Up) {
            fingers_[static_cast<std::size_t>(slot)] = -1;
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // One controller is used at a time; others that are plugged in meanwhile are ignored.
        if (!controller_) {
            controller_ = SDL_GameControllerOpen(e.cdevice.which);
            if (controller_) {
                // The added event carries a device index, but later events carry the instance id,
                // so that id is kept for comparing.
                controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
                input.gamepad().connected = true;
                logInfo(std::string("game controller: ") +
                        (SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_)
                                                             : "unnamed"));
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && e.cdevice.which == controllerId_) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            controllerId_ = -1;
            // Only what the controller held lets go; the keyboard and the mouse keep theirs.
            Gamepad& pad = input.gamepad();
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                if (const auto button = gamepadButton(static_cast<std::uint8_t>(b));
                    button && pad.held(*button)) {
                    controllerButton(input, static_cast<std::uint8_t>(b), false);
                }
            }
            // The stick must be centred before updateArrows runs, or the arrows it holds would
            // stay down.
            pad.leftStick = pad.rightStick = Vec2(0.0f);
            updateArrows(input);
            pad.connected = false;
            logInfo("game controller removed");
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == controllerId_) {
            controllerButton(input, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which == controllerId_) {
            Gamepad& pad = input.gamepad();
            const float v = stickAxis(e.caxis.value);
            switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                pad.leftStick.x = v;
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                pad.leftStick.y = -v; // SDL counts down as positive
                break;
            case SDL_CONTROLLER_AXIS_RIGHTX:
                pad.rightStick.x = v;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                pad.rightStick.y = -v;
                break;
            default:
                break;
            }
            updateArrows(input);
        }
        break;
    default:
        break;
    }
}

} // namespace eng
