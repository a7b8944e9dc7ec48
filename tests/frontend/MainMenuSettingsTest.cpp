/*
 * Exercises the settings panel by calling its button methods directly and comparing the integer in
 * the store, the caption on screen and, for some settings, the reader in player_settings. The
 * constructor builds the panel and its captions, and a test runs a frame before it reads them.
 * Absent keys matter as much as stored ones, because the defaults show only while nothing has been
 * written.
 */
#include "frontend/MainMenuSettings.h"
#include "core/PlayerSettings.h"
#include "tests/frontend/FrontendFixture.h"

#include <functional>

namespace {

class SettingsPanel : public FrontendTest {
protected:
    SettingsPanel() {
        eng::World::BuildScope scope(world);
        eng::GameObject* menu = world.createObject("MainMenu");
        menu->addComponent<eng::SoundPlayer>();
        // graphicsText is left unset here: the graphics test wires it itself, and the other tests
        // run the panel without it.
        panel = menu->addComponent<MainMenuSettings>();
        panel->settingsPanel = world.createObject("settingsPanel");
        panel->musicText = world.createObject("musicText")->addComponent<eng::Text>();
        panel->pauseText = world.createObject("pauseText")->addComponent<eng::Text>();
        panel->effectsText = world.createObject("effectsText")->addComponent<eng::Text>();
        panel->fullscreenText = world.createObject("fullscreenText")->addComponent<eng::Text>();
        panel->aimAssistText = world.createObject("aimAssistText")->addComponent<eng::Text>();
        panel->shoulderCameraText =
            world.createObject("shoulderCameraText")->addComponent<eng::Text>();
    }
    // The fallback of -1 tells a key that was never written from a stored 0.
    int stored(std::string_view key) const { return world.store().getInt(key, -1); }
    MainMenuSettings* panel = nullptr;
};

TEST_F(SettingsPanel, VolumesStepByTenWithinTheRangeAndAreStoredAsIntegers) {
    setPref(player_settings::EffectsVolume, 250); // a damaged value reads as full
    frames(1);
    EXPECT_EQ(panel->musicText->text, "100");
    panel->MusicVolumeUp();
    EXPECT_EQ(stored(player_settings::MusicVolume), 100);
    // Ten presses bring 100 down to 0, and the last two must leave it there.
    for (int i = 0; i < 12; ++i) {
        panel->MusicVolumeDown();
    }
    EXPECT_EQ(stored(player_settings::MusicVolume), 0);
    EXPECT_EQ(panel->musicText->text, "0");
    // The step starts from the value as read, so the stored 250 counts as 100 and becomes 90, not
    // 240.
    panel->EffectsVolumeDown();
    EXPECT_EQ(stored(player_settings::EffectsVolume), 90);
    // One press up, twelve down and one for the effects make 14, so a press at the end of the
    // range clicks too.
    EXPECT_EQ(clicks(), 14);
}

TEST_F(SettingsPanel, TogglesFlipTheStoredSwitchesFromTheirDefaults) {
    frames(1);
    EXPECT_EQ(panel->pauseText->text, "On"); // absent: pausing is on
    panel->TogglePauseOnFocusLoss();
    EXPECT_EQ(stored(player_settings::PauseOnFocusLoss), 0);
    EXPECT_EQ(panel->pauseText->text, "Off");
    // Fullscreen is off while absent, so the two flips write 1 and then 0.
    panel->ToggleFullscreen();
    panel->ToggleFullscreen();
    EXPECT_EQ(stored(player_settings::Fullscreen), 0);
    panel->OpenSettings();
    EXPECT_TRUE(panel->settingsPanel->activeSelf());
    panel->CloseSettings();
    EXPECT_FALSE(panel->settingsPanel->activeSelf());
}

TEST_F(SettingsPanel, AimAssistAndTheShoulderCameraStartOnAndToggleUnderTheirOwnKeys) {
    frames(1);
    struct Case {
        std::string_view key;
        std::function<void()> flip;
        eng::Ref<eng::Text> text;
        bool (*read)(const eng::KeyValueStore&);
    };
    const Case cases[] = {
        {player_settings::AimAssist, [this] { panel->ToggleAimAssist(); }, panel->aimAssistText,
         &player_settings::aimAssist},
        {player_settings::ShoulderCamera, [this] { panel->ToggleShoulderCamera(); },
         panel->shoulderCameraText, &player_settings::shoulderCamera},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text->text, "On") << c.key;
        EXPECT_TRUE(c.read(world.store())) << "absent: on";
        // One flip must change the stored value, the caption and the reader's answer together.
        c.flip();
        EXPECT_EQ(stored(c.key), 0);
        EXPECT_EQ(c.text->text, "Off");
        EXPECT_FALSE(c.read(world.store()));
    }
    EXPECT_EQ(stored(player_settings::PauseOnFocusLoss), -1) << "no other key written";
    EXPECT_EQ(stored(player_settings::Fullscreen), -1);
}

TEST_F(SettingsPanel, GraphicsGoesRoundAutoLowMediumHighUnderItsOwnKey) {
    panel->graphicsText = world.createObject("graphicsText")->addComponent<eng::Text>();
    frames(1);
    EXPECT_EQ(panel->graphicsText->text, "Auto") << "absent: auto";
    // The round starts from the absent key, which reads as Auto, and comes back to it with 0 after
    // High, so four presses make a full turn.
    const std::pair<int, const char*> round[] = {
        {1, "Low"}, {2, "Medium"}, {3, "High"}, {0, "Auto"}};
    for (const auto& [value, caption] : round) {
        panel->CycleGraphics();
        EXPECT_EQ(stored(player_settings::Graphics), value);
        EXPECT_EQ(panel->graphicsText->text, caption);
    }
    EXPECT_EQ(clicks(), 4);
    // A damaged value reads as auto, and the next press goes on from there.
    setPref(player_settings::Graphics, 9);
    EXPECT_EQ(player_settings::graphics(world.store()), eng::GraphicsPreset::Auto);
    // unknownGraphics hands out the raw 9 while graphics() falls back to Auto. Once a press has
    // stored 1, it has nothing left to report.
    EXPECT_EQ(player_settings::unknownGraphics(world.store()), 9);
    panel->CycleGraphics();
    EXPECT_EQ(stored(player_settings::Graphics), 1);
    EXPECT_EQ(player_settings::unknownGraphics(world.store()), std::nullopt);
    EXPECT_EQ(stored(player_settings::AimAssist), -1) << "no other key written";
}

} // namespace
