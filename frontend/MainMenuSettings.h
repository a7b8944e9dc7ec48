#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace eng {
class SoundPlayer;
}

// The menu's settings panel: music and effects volume in steps of 10 (0-100), fullscreen,
// pausing while the window is in the background, aim assist, the shoulder camera and the graphics
// preset (auto, low, medium, high, in that order round). Each change is
// stored at once as an integer in the progress store (see core/PlayerSettings.h) and takes effect
// at once; the window reads fullscreen and pausing from there.
//   start()   shows the stored values; the sound source from its own object.
class MainMenuSettings : public eng::Component {
public:
    static constexpr int kVolumeStep = 10;

    eng::ObjectRef settingsPanel;
    eng::Ref<eng::Text> musicText, effectsText, fullscreenText, pauseText;
    eng::Ref<eng::Text> aimAssistText, shoulderCameraText;
    eng::Ref<eng::Text> graphicsText;
    std::string buttonSound = "button";
    eng::Ref<eng::SoundPlayer> audioSource; // optional: the object's own, taken at start

    void start() override;
    void inspect(eng::Inspector& out) const override;

    void OpenSettings();
    void CloseSettings();
    void MusicVolumeDown();
    void MusicVolumeUp();
    void EffectsVolumeDown();
    void EffectsVolumeUp();
    void ToggleFullscreen();
    void TogglePauseOnFocusLoss();
    void ToggleAimAssist();
    void ToggleShoulderCamera();
    void CycleGraphics();

private:
    void changeVolume(std::string_view key, int step);
    void toggle(std::string_view key, bool now);
    void showValues();
    void playButtonSound();
};
