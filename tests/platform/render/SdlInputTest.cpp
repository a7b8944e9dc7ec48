/*
 * Checks how SDL events turn into engine input. The helpers build raw events by hand, the
 * fixture's send passes them through one SdlInput into one Input, and the tests read the result
 * back from that Input. Input keeps both held state and what happened in the current frame, so
 * tests call beginFrame between steps to tell a new press from one still held. The key and stick
 * conversions are checked directly, and the controller test also draws events from SDL's own queue
 * through a virtual device.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, unlike the mouse's window coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The first pair scales mouse coordinates, so (100, 50) arrives as (200, 100). The second is
    // the size that finger fractions are multiplied by, so (0.25, 0.5) arrives as (640, 720).
    void send(const SDL_Event& e) { sdl.handle(e, input, {2.0f, 2.0f}, {2560.0f, 1440.0f}); }
    eng::Input input;
    eng::SdlInput sdl;
};

TEST(SdlKeys, TheGameKeysAndThePhoneBackKey) {
    EXPECT_EQ(eng::keyFromSdl(SDLK_AC_BACK), eng::Key::Escape);
    EXPECT_EQ(eng::keyFromSdl(SDLK_ESCAPE), eng::Key::Escape);
    EXPECT_EQ(eng::keyFromSdl(SDLK_s), eng::Key::S);
    EXPECT_EQ(eng::keyFromSdl(SDLK_z), eng::Key::Z);
    EXPECT_EQ(eng::keyFromSdl(SDLK_7), eng::Key::Num7);
    EXPECT_EQ(eng::keyFromSdl(SDLK_LEFT), eng::Key::Left);
    EXPECT_EQ(eng::keyFromSdl(SDLK_KP_ENTER), eng::Key::Return);
    EXPECT_EQ(eng::keyFromSdl(SDLK_F3), eng::Key::F3);
    EXPECT_EQ(eng::keyFromSdl(SDLK_F11), eng::Key::F11);
    EXPECT_FALSE(eng::keyFromSdl(SDLK_F1));
}

TEST(SdlSticks, ArrowsPressPastHalfAndLetGoBelowAThird) {
    struct Case {
        eng::Vec2 stick;
        unsigned heldBefore;
        unsigned expected; // bits: Left, Right, Up, Down
    };
    // Bit 0 is Left, so {0.7, 0.7} gives 0b0110, Right and Up together. The two rows at -0.4
    // differ only in what was held: between a third and a half the arrow keeps its earlier state,
    // so a stick hovering there does not flicker.
    const Case cases[] = {
        {{0.0f, 0.0f}, 0b0000, 0b0000},  {{-0.6f, 0.0f}, 0b0000, 0b0001},
        {{-0.4f, 0.0f}, 0b0000, 0b0000}, {{-0.4f, 0.0f}, 0b0001, 0b0001},
        {{-0.3f, 0.0f}, 0b0001, 0b0000}, {{0.7f, 0.7f}, 0b0000, 0b0110},
        {{0.0f, -0.9f}, 0b0000, 0b1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::stickArrows(c.stick, c.heldBefore).to_ulong(), c.expected)
            << c.stick.x << "," << c.stick.y << " held " << c.heldBefore;
    }
    EXPECT_EQ(eng::stickAxis(3000), 0.0f) << "inside the dead zone";
    EXPECT_FLOAT_EQ(eng::stickAxis(32767), 1.0f);
    // The negative side has one step more than the positive, yet must still end at exactly -1.
    EXPECT_FLOAT_EQ(eng::stickAxis(-32768), -1.0f);
    EXPECT_GT(eng::stickAxis(16000), 0.3f);
}

TEST_F(SdlInputTest, KeysIgnoreRepeatsAndFocusLossLetsGo) {
    send(key(SDLK_LEFT, true));
    EXPECT_TRUE(input.getKeyDown(eng::Key::Left));
    // Ends the frame of the first press; otherwise that press would still answer getKeyDown below.
    input.beginFrame();
    send(key(SDLK_LEFT, true, true));
    EXPECT_FALSE(input.getKeyDown(eng::Key::Left)) << "a held key's repeats are not presses";
    EXPECT_TRUE(input.getKey(eng::Key::Left));
    sdl.releaseAll(input);
    EXPECT_FALSE(input.getKey(eng::Key::Left));
    EXPECT_TRUE(input.getKeyUp(eng::Key::Left));
}

TEST_F(SdlInputTest, MouseIsInDrawablePixelsAndTouchCopiesAreSkipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    send(e);
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_EQ(input.pointerPosition(), eng::Vec2(200.0f, 100.0f)) << "scaled for high DPI";
    input.beginFrame();
    // The zeroed event passed as a real mouse above; now only its type and source change, so an
    // empty list shows that the source alone got it skipped.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    send(e);
    EXPECT_TRUE(input.pointerEvents().empty()) << "touches come as fingers, not twice";
}

TEST_F(SdlInputTest, EachFingerKeepsItsPointerUntilLifted) {
    send(finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 72, 0.75f, 0.5f));
    send(finger(SDL_FINGERMOTION, 72, 0.8f, 0.5f));
    ASSERT_EQ(input.pointerEvents().size(), 3u);
    EXPECT_EQ(input.pointerEvents()[0].id, 0);
    EXPECT_EQ(input.pointerEvents()[0].position, eng::Vec2(640.0f, 720.0f));
    EXPECT_EQ(input.pointerEvents()[1].id, 1);
    EXPECT_EQ(input.pointerEvents()[2].id, 1);
    EXPECT_EQ(input.pointerEvents()[2].phase, eng::PointerPhase::Move);
    EXPECT_TRUE(input.pointerHeld()) << "the first finger acts as the mouse";

    input.beginFrame();
    send(finger(SDL_FINGERUP, 71, 0.25f, 0.5f));
    // Finger 72 still holds pointer 1, so the newcomer must get 0 back rather than a new number.
    send(finger(SDL_FINGERDOWN, 73, 0.1f, 0.1f));
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].phase, eng::PointerPhase::Up);
    EXPECT_EQ(input.pointerEvents()[1].id, 0) << "a lifted finger's pointer is free again";
    send(finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f));
    EXPECT_EQ(input.pointerEvents().size(), 2u) << "a finger never put down is ignored";
}

TEST_F(SdlInputTest, UnpluggingTheControllerLetsGoOfItsButtonsOnly) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Values set on a virtual stick take effect only at the next update, which queues the events
    // that are then drained into the handler.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            send(e);
        }
    };
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
    ASSERT_TRUE(input.gamepad().connected);
    // SDL finds only opened joysticks by instance id, so this relies on the handler having opened
    // the device during the pump above.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pump();
    EXPECT_TRUE(input.getKey(eng::Key::Left)) << "the d-pad holds the arrow";
    EXPECT_GT(input.gamepad().rightStick.x, 0.9f);

    // The player drives with the keyboard and holds the mouse on a button.
    send(key(SDLK_UP, true));
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    send(mouse);
    // Drops the mouse press from the event list, so the loop at the end sees only what unplugging
    // caused.
    input.beginFrame();

    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_FALSE(input.gamepad().connected);
    EXPECT_FALSE(input.getKey(eng::Key::Left));
    EXPECT_FALSE(input.gamepad().held(eng::GamepadButton::DpadLeft));
    // The test never moved the stick back from full tilt, so the zero comes from unplugging.
    EXPECT_EQ(input.gamepad().rightStick, eng::Vec2(0.0f));
    EXPECT_TRUE(input.getKey(eng::Key::Up)) << "a key still held on the keyboard";
    EXPECT_TRUE(input.pointerHeld());
    for (const eng::PointerEvent& e : input.pointerEvents()) {
        EXPECT_NE(e.phase, eng::PointerPhase::Up) << "the mouse was not let go";
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
