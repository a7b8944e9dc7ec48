#pragma once

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

// The game's look on top of the engine's user interface builders: every screen is made of
// these few shapes, in these colours.
namespace ui_kit {

inline const eng::Vec4 kPanelColor{0.08f, 0.10f, 0.16f, 0.92f};
inline const eng::Vec4 kButtonColor{0.95f, 0.62f, 0.12f, 1.0f};
inline const eng::Vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.55f};

// The root of a screen's user interface.
eng::GameObject* canvas(eng::World& world, const std::string& name);

// A coloured rectangle at an anchor of its parent.
eng::Image* panel(eng::World& world, eng::GameObject* parent, const std::string& name,
                  eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                  eng::Vec4 color = kPanelColor);
// A rectangle over the whole of its parent (a dialog's dimmed backdrop, a group of HUD parts).
eng::Image* fullPanel(eng::World& world, eng::GameObject* parent, const std::string& name,
                      eng::Vec4 color = kDimColor);

eng::Text* label(eng::World& world, eng::GameObject* parent, const std::string& name,
                 const std::string& text, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                 float fontSize = 28.0f, eng::TextAlign align = eng::TextAlign::Center);

// A button named after the operation it calls, with a caption.
eng::Button* button(eng::World& world, eng::GameObject* parent, const std::string& name,
                    const std::string& caption, eng::Vec2 anchor, eng::Vec2 offset,
                    std::function<void()> action, eng::Vec2 size = {220.0f, 64.0f});

// A dialog: a dimmed backdrop over the whole screen holding a centred panel with a title.
// Returns the panel, where the dialog's labels and buttons go; the backdrop is its parent.
eng::GameObject* dialog(eng::World& world, eng::GameObject* parent, const std::string& name,
                        const std::string& title, eng::Vec2 size = {640.0f, 400.0f});

} // namespace ui_kit
