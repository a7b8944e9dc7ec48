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
// The promotion feeds: web addresses, or a file: address (only from the settings) under the
// assets folder (relative) or anywhere (file:///...). The defaults name the bundled feed.
inline constexpr std::string_view FeedUrl = "feedUrl"; // the main feed (strip, interstitial)
inline constexpr std::string_view ExitFeedUrl = "exitFeedUrl";     // the exit panel's feed
inline constexpr std::string_view DeveloperPage = "developerPage"; // the maker's store page
inline constexpr std::string_view RateUsPage = "rateUsPage";       // this game's store page
// The share link: the feed dialog, where it returns to, and the post's defaults.
inline constexpr std::string_view ShareDialog = "shareDialog";
inline constexpr std::string_view ShareRedirect = "shareRedirect";
inline constexpr std::string_view ShareAppId = "shareAppId";
inline constexpr std::string_view ShareLink = "shareLink";
inline constexpr std::string_view SharePicture = "sharePicture";

void applyDefaults(eng::Settings& settings);

} // namespace game_settings
