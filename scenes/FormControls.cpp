/*
 * Fills the four control sets that GameSetup holds, for robot, bike, car and helicopter, and ties
 * each to the player's components. Data flows two ways: buttons call a component's method when
 * pressed or let go, while joysticks and health bars are handed over as pointers for the
 * components to use. Each set gets a health bar, its own movement controls and the same three
 * transformation buttons. The sets and the form components must exist before the controls are
 * built, since their pointers are used at once.
 */
#include "scenes/FormControls.h"

#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/ui/Joystick.h"
#include "player/BikeUIControls.h"
#include "player/CarController.h"
#include "player/ControlKey.h"
#include "player/HeliController.h"
#include "player/JoystickEvent.h"
#include "player/RobotTransformation.h"
#include "player/RobotWalker.h"
#include "player/StickKeys.h"
#include "scenes/HudCaptions.h"
#include "scenes/UiKit.h"

#include <optional>
#include <string>

namespace {

using eng::Key;
using eng::Vec2;
using ui_kit::Action;

// A control held down (a throttle): `press` runs when a pointer or its key goes down on it,
// `release` when that is let go; the key acts only while the control is shown.
struct HoldDef {
    // The members' order matters: designated initialisers must name them in this order. Whatever a
    // caller leaves out keeps the default here, so the steering buttons get the bottom left corner
    // and 140 by 100 without saying so.
    std::string name{};
    std::string text{};
    Vec2 anchor = ui_kit::kBottomLeft;
    Vec2 position{0.0f};
    Vec2 size{140.0f, 100.0f};
    std::string icon{};
    Action press{};
    Action release{};
    Key key{};
    const char* keyName = ""; // how the key reads in the control's caption on desktop
    // Left empty, the control has no gamepad button of its own.
    std::optional<eng::GamepadButton> pad{};
};

// Makes the button, then ties its pointer events to the actions and its key to the button's own
// object. What press starts, release has to undo, so a definition needs both.
void holdControl(eng::World& world, eng::GameObject* set, const HoldDef& def) {
    eng::Button* b = ui_kit::button(world, set,
                                    {.name = def.name,
                                     .text = hud_captions::withKey(world, def.text, def.keyName),
                                     .anchor = def.anchor,
                                     .position = def.position,
                                     .size = def.size,
                                     .fontSize = 24.0f,
                                     .icon = def.icon,
                                     .seeThrough = true});
    // The callbacks outlive this call, so they keep a pointer to the world, which must live as
    // long as the button.
    eng::World* w = &world;
    // The action is copied into the callback, because `def` is usually a temporary that is gone
    // once the call returns.
    b->onPointerDown.push_back([press = def.press, w] { press(*w); });
    b->onPointerUp.push_back([release = def.release, w] { release(*w); });
    auto* binding = b->gameObject().addComponent<ControlKey>();
    binding->key = def.key;
    binding->padButton = def.pad;
    // Takes the same key and pad button as the binding above; if they differed, the caption would
    // answer to another key than the control.
    hud_captions::lightWithKey(*b, def.key, def.pad);
}

// A transformation button. The sets are hidden while a transformation plays, but a pause and
// resume in the middle of one shows them again: a press then waits for the one that plays.
Action transformationAction(RobotTransformation* controller, const char* mode) {
    // The component is looked up again at each press through the Ref instead of a bare pointer,
    // and the mode is copied into a string, so the action doesn't rely on the caller's text
    // staying alive.
    return Action([target = eng::Ref<RobotTransformation>(controller),
                   mode = std::string(mode)](eng::World&) {
        RobotTransformation* transformation = target.get();
        if (!transformation) {
            return false;
        }
        // A pending "completeTransformation" means a transformation is still playing. The press
        // then starts nothing and isn't kept for later, but still returns true; false is only for
        // a component that is gone.
        if (!transformation->isInvoking("completeTransformation")) {
            transformation->Transformation(mode);
        }
        return true;
    });
}

// Called for all four sets, so each also has the button of its own form, and names and keys repeat
// from set to set. That works because a key acts only while its control is shown, which needs the
// sets to be shown one at a time.
void transformationButtons(eng::World& world, eng::GameObject* set,
                           RobotTransformation* transformation) {
    struct Mode {
        const char* mode;
        const char* caption;
        const char* keyName;
        const char* icon;
        Key key;
        eng::GamepadButton pad;
    };
    const Mode modes[] = {
        {"bike", "Bike", "1", "icon/bike", Key::Num1, eng::GamepadButton::LeftShoulder},
        {"car", "Car", "2", "icon/car", Key::Num2, eng::GamepadButton::RightShoulder},
        {"heli", "Heli", "3", "icon/heli", Key::Num3, eng::GamepadButton::Y}};
    // The count must match the rows of `modes`. The buttons go down in steps of 72 from 40 to -32
    // and -104, and being 60 high they leave gaps of 12.
    for (int k = 0; k < 3; ++k) {
        const Mode& m = modes[k];
        eng::Button* b =
            ui_kit::button(world, set,
                           {.name = std::string("Transformation_") + m.mode,
                            .text = hud_captions::withKey(world, m.caption, m.keyName),
                            .anchor = ui_kit::kRight,
                            .position = {-16.0f, 40.0f - 72.0f * static_cast<float>(k)},
                            .size = {150.0f, 60.0f},
                            .fontSize = 26.0f,
                            .icon = m.icon,
                            .seeThrough = true,
                            .action = transformationAction(transformation, m.mode)});
        auto* binding = b->gameObject().addComponent<ControlKey>();
        binding->key = m.key;
        binding->padButton = m.pad;
        hud_captions::lightWithKey(*b, m.key, m.pad);
    }
}

// The form's own health bar, top left under the cash, with its caption and its icon's slot.
eng::Image* healthBar(eng::World& world, eng::GameObject* set) {
    // The backing panel is the parent of the icon, caption, frame and bar, so they move and hide
    // with it. None of the panels takes the pointer, so the bar doesn't catch touches.
    eng::GameObject* frame = &ui_kit::panel(world, set,
                                            {.name = "healthPanel",
                                             .anchor = ui_kit::kTopLeft,
                                             .position = {16.0f, -80.0f},
                                             .size = {340.0f, 40.0f},
                                             .color = ui_kit::kPanelColor,
                                             .takesPointer = false})
                                  ->gameObject();
    // The icon comes first, then the caption from 70 and the bar's frame from 126. The frame ends
    // at 126 + 206 = 332, inside the panel's 340.
    hud_captions::iconSlot(world, frame, "healthIcon", "icon/health", {1.0f, 0.35f, 0.4f, 1.0f});
    hud_captions::caption(world, frame, "healthCaption", "Health", 70.0f);
    ui_kit::panel(world, frame,
                  {.name = "healthFrame",
                   .anchor = ui_kit::kLeft,
                   .position = {126.0f, 0.0f},
                   .size = {206.0f, 22.0f},
                   .color = {0.1f, 0.1f, 0.1f, 0.8f},
                   .takesPointer = false});
    // Leaves a border of 3 within the frame on every side: 126 + 3 = 129, 206 - 6 = 200 and 22 - 6
    // = 16. Change the two sizes together. The caller stores this image as the form's
    // healthProgress.
    eng::Image* progress = ui_kit::panel(world, frame,
                                         {.name = "healthProgress",
                                          .anchor = ui_kit::kLeft,
                                          .position = {129.0f, 0.0f},
                                          .size = {200.0f, 16.0f},
                                          .color = {0.2f, 0.85f, 0.3f, 1.0f},
                                          .takesPointer = false});
    // The bar sits inside its frame: rounded like it, casting no shadow of its own.
    progress->shape = {.cornerRadius = 8.0f, .gloss = 0.25f};
    return progress;
}

// Steering left and right at the bottom left; pedals left of the fire button's corner.
template <class T>
void drivingControls(eng::World& world, eng::GameObject* set, const std::string& prefix, T* target,
                     void (T::*forward)(float), void (T::*back)(float), void (T::*steer)(float),
                     void (T::*handBrake)(bool)) {
    using ui_kit::call;
    using ui_kit::kBottomRight;
    // Steering is one signed value: -1 for left, 1 for right, and 0 when let go. The prefix keeps
    // the names of the bike's and the car's controls apart, as in "BikeSteer_left" and
    // "CarSteer_left". The two buttons start 160 apart and are 140 wide, leaving 20 between them.
    holdControl(world, set,
                {.name = prefix + "Steer_left",
                 .text = "<",
                 .position = {40.0f, 40.0f},
                 .press = call(target, steer, -1.0f),
                 .release = call(target, steer, 0.0f),
                 .key = Key::Left,
                 .keyName = "Left"});
    holdControl(world, set,
                {.name = prefix + "Steer_right",
                 .text = ">",
                 .position = {200.0f, 40.0f},
                 .press = call(target, steer, 1.0f),
                 .release = call(target, steer, 0.0f),
                 .key = Key::Right,
                 .keyName = "Right"});
    holdControl(world, set,
                {.name = prefix + "AccelForward",
                 .text = "Gas",
                 .anchor = kBottomRight,
                 .position = {-250.0f, 150.0f},
                 .press = call(target, forward, 1.0f),
                 .release = call(target, forward, 0.0f),
                 .key = Key::Up,
                 .keyName = "Up"});
    // Braking has its own method and takes a positive 1, unlike steering, where the sign gives the
    // direction. The pedal sits 110 below the gas and is 100 high, a gap of 10.
    holdControl(world, set,
                {.name = prefix + "AccelBack",
                 .text = "Brake",
                 .anchor = kBottomRight,
                 .position = {-250.0f, 40.0f},
                 .press = call(target, back, 1.0f),
                 .release = call(target, back, 0.0f),
                 .key = Key::Down,
                 .keyName = "Down"});
    // A bool instead of an amount: the hand brake is either on or off.
    holdControl(world, set,
                {.name = prefix + "HandBrake",
                 .text = "Hand brake",
                 .anchor = kBottomRight,
                 .position = {-410.0f, 40.0f},
                 .size = {150.0f, 100.0f},
                 .press = call(target, handBrake, true),
                 .release = call(target, handBrake, false),
                 .key = Key::Space,
                 .keyName = "Space"});
}

// On desktop, the keys that push a stick, written over it.
void stickKeys(eng::World& world, eng::GameObject* set, const eng::Joystick& stick,
               const char* keys) {
    // The key hints are for a keyboard, so Android gets no label.
    if (world.services().platform == eng::RuntimePlatform::Android) {
        return;
    }
    // The label copies the stick's anchor and width and sits 4 above its top edge, so the stick
    // must have its final place and size before this is called.
    const eng::UiElement& at = stick;
    ui_kit::label(world, set,
                  {.name = stick.gameObject().name() + "Keys",
                   .text = keys,
                   .anchor = at.anchorMin,
                   .position = at.position + eng::Vec2(0.0f, at.size.y + 4.0f),
                   .size = {at.size.x, 30.0f},
                   .fontSize = 22.0f});
}

} // namespace

// Returns the robot's walking stick, the one also given to the walker. The pointers in `forms` and
// the results of formHealth are used without a null check, so every form needs its component and
// its health.
eng::Joystick* buildFormControls(eng::World& world, GameSetup& setup, const PlayerForms& forms) {
    using ui_kit::kBottomRight;
    RobotTransformation* transformation = forms.transformation;

    eng::GameObject* robotSet = setup.robotControls.get();
    formHealth(forms.robot)->healthProgress = healthBar(world, robotSet);
    eng::Joystick* walk = ui_kit::joystick(
        world, robotSet, {.name = "LeftJoyStick", .keys = eng::JoystickKeys::Arrows});
    // The walker reads this stick itself, so the robot set needs no hold buttons.
    forms.walker->joystick = walk;
    stickKeys(world, robotSet, *walk, "Arrow keys");
    transformationButtons(world, robotSet, transformation);

    eng::GameObject* bikeSet = setup.bikeControls.get();
    formHealth(forms.bike)->healthProgress = healthBar(world, bikeSet);
    drivingControls(world, bikeSet, "Bike", forms.bikeControls, &BikeUIControls::BikeAccelForward,
                    &BikeUIControls::BikeAccelBack, &BikeUIControls::BikeSteer,
                    &BikeUIControls::BikeHandBrake);
    // Only the bike has a boost. It stands right above the hand brake, with the same x and size
    // and 110 higher, and is on for as long as it is held.
    holdControl(world, bikeSet,
                {.name = "BikeShift",
                 .text = "Boost",
                 .anchor = kBottomRight,
                 .position = {-410.0f, 150.0f},
                 .size = {150.0f, 100.0f},
                 .press = ui_kit::call(forms.bikeControls, &BikeUIControls::BikeShift, true),
                 .release = ui_kit::call(forms.bikeControls, &BikeUIControls::BikeShift, false),
                 .key = Key::LeftShift,
                 .keyName = "Shift"});
    transformationButtons(world, bikeSet, transformation);

    eng::GameObject* carSet = setup.carControls.get();
    formHealth(forms.car)->healthProgress = healthBar(world, carSet);
    // The same layout as the bike's, with the car's own methods passed in, so a change in
    // drivingControls moves both.
    drivingControls(world, carSet, "Car", forms.carController, &CarController::CarAccelForward,
                    &CarController::CarAccelBack, &CarController::CarSteer,
                    &CarController::CarHandBrake);
    transformationButtons(world, carSet, transformation);

    eng::GameObject* heliSet = setup.heliControls.get();
    formHealth(forms.heli)->healthProgress = healthBar(world, heliSet);
    eng::Joystick* fly = ui_kit::joystick(
        world, heliSet, {.name = "HeliLeftJoyStick", .keys = eng::JoystickKeys::Arrows});
    // Made without keys of its own, since the arrows already belong to the other stick; the
    // StickKeys below supply letters and the gamepad's right stick instead.
    eng::Joystick* turnLift = ui_kit::joystick(
        world, heliSet,
        {.name = "HeliRightJoyStick", .anchor = kBottomRight, .position = {-250.0f, 40.0f}});
    auto* keys = turnLift->gameObject().addComponent<StickKeys>();
    // The label "W  X  A  D" further down is plain text, so it must be changed by hand along with
    // these keys. Down is X here, not S.
    keys->left = Key::A;
    keys->right = Key::D;
    keys->down = Key::X;
    keys->up = Key::W;
    keys->padRightStick = true;
    stickKeys(world, heliSet, *fly, "Arrow keys");
    stickKeys(world, heliSet, *turnLift, "W  X  A  D");
    // Both sticks go to the helicopter: the arrow-key one as its left stick, the lettered one as
    // its right.
    forms.heliController->leftStick = fly;
    forms.heliController->rightStick = turnLift;
    transformationButtons(world, heliSet, transformation);

    // Gets the robot's stick and the helicopter's right one; the helicopter's left stick is not in
    // the list and reaches only the controller.
    forms.joystickEvent->joysticks = {walk, turnLift};
    return walk;
}
