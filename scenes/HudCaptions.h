#pragma once

#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/World.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Button;
class Text;
} // namespace eng

// What makes the level's HUD explain itself: a caption beside every number, the number's icon
// left of it, and on desktop the key of every on-screen control in its
// caption, the control lighting while that key is held.
namespace hud_captions {

// The number's icon `icon` ("icon/cash"), `name`, in a square at the left edge of a HUD panel.
eng::GameObject* iconSlot(eng::World& world, eng::GameObject* panel, const std::string& name,
                          const std::string& icon, eng::Vec4 tint = {1.0f, 1.0f, 1.0f, 1.0f});
// The caption of a HUD panel's number, right of its icon slot, `width` wide.
eng::Text* caption(eng::World& world, eng::GameObject* panel, const std::string& name,
                   const std::string& text, float width);

// "FIRE  S" on desktop, "FIRE" on a phone (no keys there).
std::string withKey(const eng::World& world, std::string_view caption, std::string_view key);
// The control lights while `key` (or `pad`) is held.
void lightWithKey(eng::Button& control, eng::Key key,
                  std::optional<eng::GamepadButton> pad = std::nullopt);

} // namespace hud_captions
