/*
 * Fills a settings object with the game's default addresses and identifiers. Values are set
 * without checking for existing ones, so overrides belong after this call.
 */
#include "core/GameSettings.h"

#include "platform/outside/Settings.h"

namespace game_settings {

void applyDefaults(eng::Settings& settings) {
    settings.set(SocialPage, "https://www.facebook.com/kolvaran.game");
    settings.set(VideoChannel, "https://www.youtube.com/@kolvaran.game");
    settings.set(FeedUrl, "file:feed/games.json");
    settings.set(ExitFeedUrl, "file:feed/exit.json");
    settings.set(DeveloperPage, "market://search?q=pub:Velmora%20Works");
    settings.set(RateUsPage, "market://details?id=com.velmoraworks.kolvaran");
    settings.set(ShareDialog, "https://www.facebook.com/dialog/feed");
    settings.set(ShareRedirect, "https://www.facebook.com");
    settings.set(ShareAppId, "1000000000000001");
    // The same address as DeveloperPage, written out separately; a change to one doesn't carry
    // over to the other.
    settings.set(ShareLink, "market://search?q=pub:Velmora%20Works");
    settings.set(SharePicture, "https://velmoraworks.example/kolvaran/share.png");
}

} // namespace game_settings
