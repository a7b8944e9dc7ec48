#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>

namespace eng {
class SoundPlayer;
}

// The main menu: the banner, an interstitial on every start after the run's first Play, the
// starting cash once per installation, the exit flow on the back key, and the menu's buttons.
//   start()   time scale 1; the banner; placement 1 once Play was pressed in this run; 200
//             cash while "InitialState" is 0 (then 1); `exitActive` false; the sound source
//             from the menu's own object.
//   update()  Escape going down while no exit flow and no panel of the menu is open runs Exit,
//             on every platform.
// Exit hides the menu's buttons and shows one exit dialog: the promotion's exit panel when it
// is ready, else `exitDialogue`; btn_no shows the buttons again.
// Every operation but QuitGame and Exit plays the button sound first.
class MainMenu : public eng::Component, public MainMenuShared {
public:
    eng::ObjectRef play, feedback_btn, moreapps, exitBtn;
    eng::ObjectRef exitDialogue;
    std::string buttonSound = "button";
    eng::Ref<eng::SoundPlayer> audioSource; // optional: the object's own, taken at start
    bool exitActive = false;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    void btn_play();
    void begin();
    void feedback();
    void rate_us();
    void more_apps();
    void btn_yes();
    void btn_no();
    void QuitGame();
    void Exit();

private:
    void playButtonSound();
};
