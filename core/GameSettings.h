#pragma once

#include <string_view>

namespace eng {
class Settings;
}

// The names of the game's configured addresses and identifiers, and their defaults. A settings
// file (--settings) and --setting KEY=VALUE override them.
namespace game_settings {

inline constexpr std::string_view SocialPage = "socialPage";     // the maker's social page
inline constexpr std::string_view VideoChannel = "videoChannel"; // the maker's video channel

void applyDefaults(eng::Settings& settings);

} // namespace game_settings
