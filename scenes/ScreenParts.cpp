/*
 * Shared pieces for the game's screens: camera, title, cash box, loading panel, lock picture, back
 * button, click sound and focus handling. The builders create their objects under the parent they
 * are given and return the part the caller has to keep, be it to write to, show or press. Focus is
 * set up after a screen's buttons exist, and dialogFocus is the same setup on a dialog's backdrop
 * with its own settings on top.
 */
#include "scenes/ScreenParts.h"

#include "platform/ui/UiBuilders.h"

#include "frontend/MenuFocus.h"
#include "platform/render/Camera.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/UiElement.h"

namespace screen_parts {

eng::GameObject* camera(eng::World& world, eng::Vec4 clearColor) {
    eng::GameObject* object = world.createObject("MainCamera");
    // The tag is set apart from the name, so code that searches by tag finds the camera too.
    object->setTag("MainCamera");
    object->addComponent<eng::Camera>()->clearColor = clearColor;
    return object;
}

eng::Text* title(eng::World& world, eng::GameObject* canvas, const std::string& text) {
    return ui_kit::label(world, canvas,
                         {.name = "screenTitle",
                          .text = text,
                          .anchor = ui_kit::kTop,
                          .position = {0.0f, -28.0f},
                          .size = {800.0f, 64.0f},
                          .fontSize = 48.0f});
}

eng::Text* cashLabel(eng::World& world, eng::GameObject* parent, const std::string& name) {
    // The box ignores the pointer, so it does not block what lies behind it.
    eng::Image* box = ui_kit::panel(world, parent,
                                    {.name = name + "Panel",
                                     .anchor = ui_kit::kTopRight,
                                     .position = {-24.0f, -24.0f},
                                     .size = {240.0f, 60.0f},
                                     .takesPointer = false});
    ui_kit::label(world, &box->gameObject(),
                  {.name = name + "Caption",
                   .text = "Cash",
                   .anchor = ui_kit::kLeft,
                   .position = {16.0f, 0.0f},
                   .size = {90.0f, 48.0f},
                   .fontSize = 24.0f,
                   .align = eng::TextAlign::Left,
                   .color = kAccent});
    // The label with the amount is returned, not the box or the caption; "0" stands until the
    // caller writes the real sum.
    return ui_kit::label(world, &box->gameObject(),
                         {.name = name,
                          .text = "0",
                          .anchor = ui_kit::kRight,
                          .position = {-16.0f, 0.0f},
                          .size = {130.0f, 48.0f},
                          .fontSize = 32.0f,
                          .align = eng::TextAlign::Right});
}

eng::GameObject* loadingPanel(eng::World& world, eng::GameObject* canvas, const std::string& name) {
    eng::GameObject* panel =
        &ui_kit::panel(world, canvas, {.name = name, .color = kBackdropColor, .fill = true})
             ->gameObject();
    ui_kit::label(
        world, panel,
        {.name = name + "Text", .text = "Loading…", .size = {600.0f, 80.0f}, .fontSize = 44.0f});
    // Hidden once its text is in place; the caller activates the returned panel when loading
    // starts.
    panel->setActive(false);
    return panel;
}

eng::GameObject* lockPicture(eng::World& world, eng::GameObject* button, eng::Vec2 iconAt) {
    // Covers the whole button but ignores the pointer, so a press on a locked button still reaches
    // the button.
    eng::GameObject* lock =
        &ui_kit::panel(world, button,
                       {.name = "lock", .color = kLockColor, .fill = true, .takesPointer = false})
             ->gameObject();
    // A padlock: the shackle (an outline of three bars) over the body.
    const eng::Vec4 metal{0.8f, 0.82f, 0.86f, 1.0f};
    struct Bar {
        eng::Vec2 position, size;
    };
    // Offsets are from `iconAt`, with y upwards. The body spans -21 to 5; the sides, 2 to 22,
    // start inside it and the top bar, 19 to 25, overlaps them, so no gap shows. The sides' outer
    // edges at -15 and 15 match the top bar's width of 30.
    for (const Bar& b : {Bar{{0.0f, -8.0f}, {34.0f, 26.0f}}, Bar{{-12.0f, 12.0f}, {6.0f, 20.0f}},
                         Bar{{12.0f, 12.0f}, {6.0f, 20.0f}}, Bar{{0.0f, 22.0f}, {30.0f, 6.0f}}}) {
        ui_kit::panel(world, lock,
                      {.name = "lockShape",
                       .position = iconAt + b.position,
                       .size = b.size,
                       .color = metal,
                       .takesPointer = false});
    }
    // Detaching and attaching again moves the caption to the end of the button's children. A
    // button without a "Text" child keeps its order.
    if (eng::GameObject* caption = button->findChild("Text")) {
        caption->setParent(nullptr, false); // after the lock, so the lock is the first child
        caption->setParent(button, false);
    }
    return lock;
}

eng::GameObject* backButton(eng::World& world, eng::GameObject* parent, const std::string& name,
                            ui_kit::Action action) {
    return &ui_kit::button(world, parent,
                           {.name = name,
                            .text = "Back",
                            .anchor = ui_kit::kBottomLeft,
                            .position = {24.0f, 24.0f},
                            .size = {160.0f, 56.0f},
                            .action = std::move(action)})
                ->gameObject();
}

void clickFirst(eng::Button& button, eng::Ref<eng::SoundPlayer> player) {
    // Inserted at the front so the click is heard before handlers already present run, as one of
    // them may leave the scene. The player is looked up at each press, and if it is gone the press
    // just makes no sound.
    button.onClick.insert(button.onClick.begin(), [player] {
        if (eng::SoundPlayer* p = player.get()) {
            p->playOnce("button");
        }
    });
}

MenuFocus* focus(eng::World& world, eng::GameObject* canvas, std::vector<eng::ObjectRef> targets,
                 eng::ObjectRef back) {
    auto* focus = canvas->addComponent<MenuFocus>();
    focus->targets = std::move(targets);
    focus->back = back;
    // A rounded ring a few pixels outside the focused button, following its corners.
    eng::Image* ring =
        eng::ui::createImage(world, canvas, "focusFrame", {kAccent.r, kAccent.g, kAccent.b, 0.0f});
    ring->stretch();
    // 16 in all is 8 on each side, the same 8 that is added to the corner radius, which keeps the
    // ring's corners parallel to the button's.
    ring->size = {16.0f, 16.0f};
    ring->receivesPointer = false;
    ring->shape.cornerRadius = ui_kit::kButtonRadius + 8.0f;
    ring->shape.borderWidth = 4.0f;
    ring->shape.borderColor = kAccent;
    eng::GameObject* frame = &ring->gameObject();
    // Starts hidden; from here on the MenuFocus holds it as its highlight.
    frame->setActive(false);
    focus->highlight = frame;
    return focus;
}

MenuFocus* dialogFocus(eng::World& world, const ui_kit::Dialog& dialog, DialogFocusDef def) {
    MenuFocus* f = focus(world, dialog.backdrop, std::move(def.targets), def.back);
    f->modal = true;
    // Read from the component, since `def.targets` has just been moved from. An empty list means
    // the dialog's own buttons are used, as in the interstitial panel; a list given by the caller,
    // as in the exit panel, is kept as it is.
    f->buttonsInside = f->targets.empty();
    f->escapePressesBack = def.escapePressesBack;
    return f;
}

} // namespace screen_parts
