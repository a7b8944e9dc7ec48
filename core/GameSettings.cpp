#include "core/GameSettings.h"

#include "platform/outside/Settings.h"

namespace game_settings {

void applyDefaults(eng::Settings& settings) {
    settings.set(SocialPage, "https://www.facebook.com/kolvaran.game");
    settings.set(VideoChannel, "https://www.youtube.com/@kolvaran.game");
}

} // namespace game_settings
