#pragma once

#include "platform/World.h"
#include "scenes/UiKit.h"

#include <string>
#include <vector>

class MenuFocus;
namespace eng {
class SoundPlayer;
}

// What the front-end screens share: their camera, the backdrop with a title, the cash label,
// the loading panel and the keyboard and controller focus. Every screen is laid out on the
// 1280 x 720 canvas and anchored to its edges and centre, so wider (18:9) and narrower (4:3)
// windows keep each part in its corner.
namespace screen_parts {

inline const eng::Vec4 kBackdropColor{0.07f, 0.09f, 0.14f, 1.0f};
inline const eng::Vec4 kAccent{0.3f, 0.85f, 1.0f, 1.0f};
inline const eng::Vec4 kLockColor{0.05f, 0.06f, 0.09f, 0.82f};

// "MainCamera": clears the screen, and is where taps and 3D picking go through.
eng::GameObject* camera(eng::World& world, eng::Vec4 clearColor = kBackdropColor);

// The screen's title at the top of the canvas.
eng::Text* title(eng::World& world, eng::GameObject* canvas, const std::string& text);

// The cash box at the top right: a panel with the label `name` in it.
eng::Text* cashLabel(eng::World& world, eng::GameObject* parent, const std::string& name);

// A full-screen panel saying "Loading…", hidden until shown.
eng::GameObject* loadingPanel(eng::World& world, eng::GameObject* canvas, const std::string& name);

// A lock picture over a button, made its first child (before the button's caption): a dark
// cover with a padlock at `iconAt` (from the button's centre).
eng::GameObject* lockPicture(eng::World& world, eng::GameObject* button, eng::Vec2 iconAt);

// The screen's back button at the bottom left.
eng::GameObject* backButton(eng::World& world, eng::GameObject* parent, const std::string& name,
                            ui_kit::Action action);

// Makes a button whose operation plays no sound click first, on `player`.
void clickFirst(eng::Button& button, eng::Ref<eng::SoundPlayer> player);

// The focus of the screen's keyboard and controller navigation on the canvas's object, with
// its frame; `targets` in reading order, `back` what the controller's B presses.
MenuFocus* focus(eng::World& world, eng::GameObject* canvas, std::vector<eng::ObjectRef> targets,
                 eng::ObjectRef back = {});

// The focus of a dialog, on its backdrop: while the dialog shows it alone takes the keys, and
// it opens on the dialog's first button. Without `targets`, every button of the dialog in
// hierarchy order (buttons added later too). `back` is what B presses, and Escape as well with
// `escapePressesBack`.
struct DialogFocusDef {
    std::vector<eng::ObjectRef> targets{};
    eng::ObjectRef back{};
    bool escapePressesBack = false;
};
MenuFocus* dialogFocus(eng::World& world, const ui_kit::Dialog& dialog, DialogFocusDef def = {});

} // namespace screen_parts
