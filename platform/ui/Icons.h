#pragma once

#include "platform/image/RgbaImage.h"

#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// The user interface's icons, drawn from our own vector paths when a picture of their name is
// first shown: "icon/cash", "icon/target", "icon/clock", "icon/health", "icon/pause",
// "icon/robot", "icon/bike", "icon/car", "icon/heli", "icon/fire" and the title's emblem
// "icon/logo". Each is a white shape whose alpha is its coverage, so an Image's colour tints it.
namespace icons {

// The side, in pixels, icons are drawn at: large enough for the title's emblem; smaller uses
// are filtered down.
inline constexpr int kSide = 128;

// Every icon's picture name, in the order above.
const std::vector<std::string_view>& names();
bool isIcon(std::string_view pictureName);
// The icon of that picture name drawn `side` pixels square; nullopt for a name that is no icon.
std::optional<RgbaImage> draw(std::string_view pictureName, int side = kSide);

} // namespace icons
} // namespace eng
