/*
 * Lets the player change the stored settings from a panel and shows their current values. The
 * progress store is the only state: each handler reads a value through player_settings, writes the
 * new one back and calls showValues(), which fills the captions from the store again. Volume
 * buttons go through changeVolume() and on/off buttons through toggle(), while the graphics button
 * steps through the presets itself.
 */
#include "frontend/MainMenuSettings.h"

#include "core/PlayerSettings.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"

#include <algorithm>

namespace {

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

const char* graphicsCaption(eng::GraphicsPreset preset) {
    switch (preset) {
    case eng::GraphicsPreset::Low:
        return "Low";
    case eng::GraphicsPreset::Medium:
        return "Medium";
    case eng::GraphicsPreset::High:
        return "High";
    // Auto leaves the switch and shares the final return with a value that matches no case, so the
    // caption is never null.
    case eng::GraphicsPreset::Auto:
        break;
    }
    return "Auto";
}

} // namespace

void MainMenuSettings::start() {
    constexpr const char* kOwner = "MainMenuSettings";
    ENG_REQUIRE_REF(kOwner, settingsPanel);
    ENG_REQUIRE_REF(kOwner, musicText);
    ENG_REQUIRE_REF(kOwner, effectsText);
    ENG_REQUIRE_REF(kOwner, fullscreenText);
    ENG_REQUIRE_REF(kOwner, pauseText);
    ENG_REQUIRE_REF(kOwner, aimAssistText);
    ENG_REQUIRE_REF(kOwner, shoulderCameraText);
    // A player found on this object replaces the one set before; otherwise the earlier reference
    // stays.
    if (auto* own = gameObject().getComponent<eng::SoundPlayer>()) {
        audioSource = own;
    }
    showValues();
}

// The captions are read afresh on each opening, so a value changed elsewhere since the last
// showValues() is picked up.
void MainMenuSettings::OpenSettings() {
    playButtonSound();
    eng::setShown(settingsPanel, true);
    showValues();
}

void MainMenuSettings::CloseSettings() {
    playButtonSound();
    eng::setShown(settingsPanel, false);
}

void MainMenuSettings::MusicVolumeDown() {
    changeVolume(player_settings::MusicVolume, -kVolumeStep);
}
void MainMenuSettings::MusicVolumeUp() {
    changeVolume(player_settings::MusicVolume, kVolumeStep);
}
void MainMenuSettings::EffectsVolumeDown() {
    changeVolume(player_settings::EffectsVolume, -kVolumeStep);
}
void MainMenuSettings::EffectsVolumeUp() {
    changeVolume(player_settings::EffectsVolume, kVolumeStep);
}

// Hands toggle() the value as player_settings reads it, so the flip starts from the same state
// that the caption shows.
void MainMenuSettings::ToggleFullscreen() {
    toggle(player_settings::Fullscreen, player_settings::fullscreen(world().store()));
}

void MainMenuSettings::TogglePauseOnFocusLoss() {
    toggle(player_settings::PauseOnFocusLoss, player_settings::pauseOnFocusLoss(world().store()));
}

void MainMenuSettings::ToggleAimAssist() {
    toggle(player_settings::AimAssist, player_settings::aimAssist(world().store()));
}

void MainMenuSettings::ToggleShoulderCamera() {
    toggle(player_settings::ShoulderCamera, player_settings::shoulderCamera(world().store()));
}

void MainMenuSettings::CycleGraphics() {
    playButtonSound();
    eng::KeyValueStore& store = world().store();
    const eng::GraphicsPreset next = eng::nextPreset(player_settings::graphics(store));
    // Stored as the preset's integer value, so renumbering the enum would change the meaning of
    // what is already saved.
    store.setInt(player_settings::Graphics, static_cast<int>(next));
    showValues();
}

// Adds the step to the current volume and clamps the sum before storing it. At 95, a step up gives
// 105 and stores 100; the next step down then gives 90, not 95. At either end the value stays put,
// but it is still written and the click still plays.
void MainMenuSettings::changeVolume(std::string_view key, int step) {
    eng::KeyValueStore& store = world().store();
    const int now = player_settings::volume(store, key);
    store.setInt(key, std::clamp(now + step, 0, player_settings::kMaxVolume));
    player_settings::applyVolumes(world());
    // After the change, so the click is heard at the new effects volume.
    playButtonSound();
    showValues();
}

// Writes the opposite of `now` as 0 or 1. The caller passes the present state, because this method
// does not read the key itself: with a stale `now` it would write back the value already there.
void MainMenuSettings::toggle(std::string_view key, bool now) {
    playButtonSound();
    world().store().setInt(key, now ? 0 : 1);
    showValues();
}

// Rewrites every caption whichever setting changed, so callers need not say what they touched. A
// text that is not set is passed over; graphicsText is the one that start() does not list among
// its required references.
void MainMenuSettings::showValues() {
    const eng::KeyValueStore& store = world().store();
    if (eng::Text* t = musicText.get()) {
        t->text = std::to_string(player_settings::volume(store, player_settings::MusicVolume));
    }
    if (eng::Text* t = effectsText.get()) {
        t->text = std::to_string(player_settings::volume(store, player_settings::EffectsVolume));
    }
    if (eng::Text* t = fullscreenText.get()) {
        t->text = onOff(player_settings::fullscreen(store));
    }
    if (eng::Text* t = pauseText.get()) {
        t->text = onOff(player_settings::pauseOnFocusLoss(store));
    }
    if (eng::Text* t = aimAssistText.get()) {
        t->text = onOff(player_settings::aimAssist(store));
    }
    if (eng::Text* t = shoulderCameraText.get()) {
        t->text = onOff(player_settings::shoulderCamera(store));
    }
    if (eng::Text* t = graphicsText.get()) {
        t->text = graphicsCaption(player_settings::graphics(store));
    }
}

void MainMenuSettings::playButtonSound() {
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(buttonSound);
    }
}

// Reads the store rather than the captions, so it reports the settings even where a text is not
// set.
void MainMenuSettings::inspect(eng::Inspector& out) const {
    const eng::KeyValueStore& store = world().store();
    out.field("musicVolume",
              static_cast<double>(player_settings::volume(store, player_settings::MusicVolume)));
    out.field("effectsVolume",
              static_cast<double>(player_settings::volume(store, player_settings::EffectsVolume)));
    out.field("fullscreen", player_settings::fullscreen(store));
    out.field("pauseOnFocusLoss", player_settings::pauseOnFocusLoss(store));
    out.field("aimAssist", player_settings::aimAssist(store));
    out.field("shoulderCamera", player_settings::shoulderCamera(store));
    out.field("graphics", eng::presetName(player_settings::graphics(store)));
}
