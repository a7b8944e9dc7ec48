/*
 * Reads the player's settings from the key-value store, giving absent or out-of-range values a
 * usable meaning, and passes the volumes on to the sound system. The getters read the store on
 * each call and keep no copy, so a changed value shows at the next read.
 */
#include "core/PlayerSettings.h"

#include "platform/KeyValueStore.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"

#include <algorithm>

namespace player_settings {

int volume(const eng::KeyValueStore& store, std::string_view key) {
    return std::clamp(store.getInt(key, kMaxVolume), 0, kMaxVolume);
}

bool fullscreen(const eng::KeyValueStore& store) {
    return store.getInt(Fullscreen, 0) != 0;
}

bool pauseOnFocusLoss(const eng::KeyValueStore& store) {
    return store.getInt(PauseOnFocusLoss, 1) != 0;
}

bool aimAssist(const eng::KeyValueStore& store) {
    return store.getInt(AimAssist, 1) != 0;
}

bool shoulderCamera(const eng::KeyValueStore& store) {
    return store.getInt(ShoulderCamera, 1) != 0;
}

namespace {

bool namesPreset(int stored) {
    // Relies on Auto being the lowest preset and High the highest, with no gaps between them; a
    // preset added outside that span would be read as auto.
    return stored >= static_cast<int>(eng::GraphicsPreset::Auto) &&
           stored <= static_cast<int>(eng::GraphicsPreset::High);
}

} // namespace

eng::GraphicsPreset graphics(const eng::KeyValueStore& store) {
    const int stored = store.getInt(Graphics, 0);
    return namesPreset(stored) ? static_cast<eng::GraphicsPreset>(stored)
                               : eng::GraphicsPreset::Auto;
}

// Uses the same default and test as graphics(), so an absent key counts as auto and isn't
// reported.
std::optional<int> unknownGraphics(const eng::KeyValueStore& store) {
    const int stored = store.getInt(Graphics, 0);
    return namesPreset(stored) ? std::nullopt : std::optional<int>(stored);
}

void applyVolumes(eng::World& world) {
    if (eng::SoundSystem* sound = eng::SoundSystem::of(world)) {
        const float full = static_cast<float>(kMaxVolume);
        // Scales 0-100 to 0-1, so a stored 45 becomes 0.45.
        sound->setMusicVolume(static_cast<float>(volume(world.store(), MusicVolume)) / full);
        sound->setEffectsVolume(static_cast<float>(volume(world.store(), EffectsVolume)) / full);
    }
}

} // namespace player_settings
