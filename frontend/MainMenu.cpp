/*
 * Runs the main menu from its start-up to play, the ad pages or quitting. start() prepares the
 * ads, the starting cash and the sound source, and after that the button handlers do the work,
 * while update() only watches the back key. The exit flow hangs on exitActive: Exit() sets it and
 * btn_no() clears it. isBackToMainMenu carries the news of a pressed Play from btn_play() to the
 * next start().
 */
#include "frontend/MainMenu.h"

#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "frontend/MenuFocus.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"
#include "promo/LocalInterstitialCall.h"

namespace {

// Only raises a flag and returns, so the caller still runs to its end.
void quitApplication(eng::World& world) {
    world.services().quitRequested = true;
}

} // namespace

void MainMenu::start() {
    constexpr const char* kOwner = "MainMenu";
    ENG_REQUIRE_REF(kOwner, play);
    ENG_REQUIRE_REF(kOwner, feedback_btn);
    ENG_REQUIRE_REF(kOwner, moreapps);
    ENG_REQUIRE_REF(kOwner, exitBtn);
    ENG_REQUIRE_REF(kOwner, exitDialogue);
    world().time().timeScale = 1.0f;
    eng::AdService& ads = *world().services().ads;
    ads.showBanner();
    if (isBackToMainMenu) {
        ads.showInterstitial(1);
    }
    eng::KeyValueStore& store = world().store();
    // The marker written along with the cash keeps later starts from setting a player's balance
    // back to 200.
    if (progress::read(store, progress::InitialState) == 0) {
        progress::write(store, progress::CashPref, 200);
        progress::write(store, progress::InitialState, 1);
    }
    exitActive = false;
    // Without a player on this object, audioSource keeps what it already held.
    if (auto* own = gameObject().getComponent<eng::SoundPlayer>()) {
        audioSource = own;
    }
}

void MainMenu::update() {
    // With a panel of the menu up (the settings, the more-games page), the back key is that
    // panel's: it never opens the exit flow over it.
    if (world().input().getKeyDown(eng::Key::Escape) && !exitActive &&
        !MenuFocus::dialogHoldsKeys(world())) {
        Exit();
    }
}

void MainMenu::btn_play() {
    playButtonSound();
    // Set before the scene changes so that the menu's next start() asks for placement 1; begin()
    // leaves the flag alone.
    isBackToMainMenu = true;
    world().loadScene(world().currentSceneIndex() + 1);
}

void MainMenu::begin() {
    playButtonSound();
    world().loadScene(campaign::scene::kMissionScreen);
}

void MainMenu::feedback() {
    playButtonSound();
    world().services().ads->openFeedback();
}

void MainMenu::rate_us() {
    playButtonSound();
    world().services().ads->openRateApp();
}

void MainMenu::more_apps() {
    playButtonSound();
    LocalInterstitialCall::CallMoreApps(world());
}

void MainMenu::btn_yes() {
    playButtonSound();
    quitApplication(world());
}

// Reverses the hiding done in Exit() and clears exitActive, without which the back key could not
// open the exit flow again.
void MainMenu::btn_no() {
    playButtonSound();
    exitActive = false;
    setShown(exitBtn, true);
    setShown(exitDialogue, false);
    setShown(play, true);
    setShown(feedback_btn, true);
    setShown(moreapps, true);
}

void MainMenu::QuitGame() {
    eng::logInfo("Exit Clicked");
    quitApplication(world());
}

void MainMenu::Exit() {
    world().services().ads->showInterstitial(0);
    // One exit dialog at a time: the promotion's exit panel when it is ready, else the menu's
    // own yes/no, so the back key always leads somewhere.
    const bool panelShown = LocalInterstitialCall::CallExitAd();
    for (const eng::ObjectRef* shown : {&exitBtn, &play, &feedback_btn, &moreapps}) {
        setShown(*shown, false);
    }
    if (!panelShown) {
        setShown(exitDialogue, true);
    }
    // Set for either kind of dialog; it stops update() from running Exit(), and its interstitial,
    // again on the next Escape.
    exitActive = true;
}

void MainMenu::playButtonSound() {
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(buttonSound);
    }
}

void MainMenu::inspect(eng::Inspector& out) const {
    out.field("exitActive", exitActive);
    out.field("isBackToMainMenu", isBackToMainMenu);
}
