/*
 * Makes the small pieces that HUD panels share and ties keys to on-screen controls. Icon and
 * caption are placed from the same constants, so they line up in any panel. A key's text and its
 * light are set by separate calls, and callers must keep the two in step.
 */
#include "scenes/HudCaptions.h"

#include "player/KeyLight.h"
#include "scenes/UiKit.h"

namespace hud_captions {

namespace {
const eng::Vec4 kCaptionColor{0.75f, 0.85f, 0.95f, 1.0f};
constexpr float kSlot = 36.0f;
constexpr float kInset = 10.0f;
} // namespace

eng::GameObject* iconSlot(eng::World& world, eng::GameObject* panel, const std::string& name,
                          const std::string& icon, eng::Vec4 tint) {
    return &ui_kit::icon(world, panel,
                         {.name = name,
                          .anchor = ui_kit::kLeft,
                          .position = {kInset, 0.0f},
                          .size = {kSlot, kSlot},
                          .color = tint,
                          .icon = icon})
                ->gameObject();
}

eng::Text* caption(eng::World& world, eng::GameObject* panel, const std::string& name,
                   const std::string& text, float width) {
    // Starts at 10 + 36 + 6 = 52 from the panel's left edge, just past the icon; a bigger slot
    // moves the caption along.
    return ui_kit::label(world, panel,
                         {.name = name,
                          .text = text,
                          .anchor = ui_kit::kLeft,
                          .position = {kInset + kSlot + 6.0f, 0.0f},
                          .size = {width, 40.0f},
                          .fontSize = 20.0f,
                          .align = eng::TextAlign::Left,
                          .color = kCaptionColor});
}

std::string withKey(const eng::World& world, std::string_view caption, std::string_view key) {
    // Every platform but Android gets the key appended.
    if (world.services().platform == eng::RuntimePlatform::Android) {
        return std::string(caption);
    }
    return std::string(caption) + "  " + std::string(key);
}

void lightWithKey(eng::Button& control, eng::Key key, std::optional<eng::GamepadButton> pad) {
    // Adds a new `KeyLight` at each call, so call it once per control.
    auto* light = control.gameObject().addComponent<KeyLight>();
    light->key = key;
    light->padButton = pad;
}

} // namespace hud_captions
