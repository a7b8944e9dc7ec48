/*
 * Checks the main menu and the loading overlay on top of it, in a small scene with both components
 * on one object. open() loads that scene and sets whether the strip is ready but runs no frame, so
 * a test can tell what loading alone does from what later frames do. Ads and opened pages are
 * checked by counting lines in the log. Static state survives a reload, which is what separates
 * the first visit from a later one.
 */
#include "frontend/MainMenu.h"
#include "frontend/LoadingFirstScene.h"
#include "platform/ui/Image.h"
#include "promo/JSON_D.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The menu scene reduced to what its two components touch: the overlay's panel and bar, the
// more-games panel with the strip loader, and the menu's buttons and exit dialog.
class MenuScene : public FrontendTest {
protected:
    MenuScene() {
        scenes({{"main", [this](eng::World& w) { build(w); }},
                emptyScene("PlayerSelection"),
                emptyScene("levelSelection")});
    }
    void build(eng::World& w) {
        eng::GameObject* icons = w.createObject("AdIconPanel");
        strip = icons->addComponent<JSON_D>();
        strip->url = "file:none.json";
        eng::GameObject* menuObject = w.createObject("MainMenu");
        menuObject->addComponent<eng::SoundPlayer>();
        menu = menuObject->addComponent<MainMenu>();
        overlay = menuObject->addComponent<LoadingFirstScene>();
        overlay->loadingPanel = w.createObject("loadingPanel");
        overlay->loadingbar = w.createObject("loadingbar")->addComponent<eng::Image>();
        overlay->AdIconPanel = icons;
        // Each pair holds the address of a button field, so the loop can store the new object
        // through it.
        for (auto [field, name] : {std::pair{&menu->play, "btn_play"},
                                   {&menu->feedback_btn, "feedback"},
                                   {&menu->moreapps, "more_apps"},
                                   {&menu->exitBtn, "Exit"}}) {
            *field = w.createObject(name);
        }
        menu->exitDialogue = w.createObject("exitDialogue");
        menu->exitDialogue->setActive(false);
    }
    void open() {
        // Loading runs build(), which replaces strip, so the flag can only be set on the new one
        // afterwards.
        world.loadSceneNow(0);
        // The strip finds its feed ready or not as the case says (its loader never runs here).
        strip->initialized = stripReady;
    }
    float bar() const { return overlay->loadingbar->fillAmount(); }
    bool overlayShown() const { return overlay->loadingPanel->activeSelf(); }

    bool stripReady = false;
    JSON_D* strip = nullptr;
    MainMenu* menu = nullptr;
    LoadingFirstScene* overlay = nullptr;
};

TEST_F(MenuScene, TheOverlayCountsFramesUntilItsBarIsExactlyFull) {
    struct Case {
        const char* what;
        bool strip, panel;
        int readyAt; // the frame from which both feeds are ready (0: never)
        int fullAt;
    };
    // With both feeds ready the bar gains 0.02 a frame, otherwise 0.0005. On paper 50 fast steps
    // or 2000 slow ones make exactly 1, so the frame that fills the bar depends on float rounding,
    // and summing the steps differently can move these counts by one.
    for (const Case& c :
         {Case{"both ready", true, true, 1, 51}, Case{"none ready", false, false, 0, 2000},
          Case{"strip only", true, false, 0, 2000},
          // 100 slow steps (0.05), then 48 fast ones reach 1.01 > 1
          Case{"the panel midway", true, false, 101, 148}}) {
        SCOPED_TRACE(c.what);
        // Without the reset the next case would count as a later visit and find the overlay hidden
        // from the start.
        shared_state::resetAll();
        stripReady = c.strip;
        JSON_InterstitialsShared::initializedInterstitials = c.panel && c.readyAt == 1;
        open();
        int fullAt = 0;
        // The limit leaves room beyond the longest case, 2000. A bar that never fills leaves
        // fullAt at 0 and fails the comparison.
        for (int frame = 1; frame <= 2100 && fullAt == 0; ++frame) {
            // The flag goes up before the frame runs, so with 101 exactly 100 slow frames come
            // first. A readyAt of 0 never matches, as frames count from 1.
            if (frame == c.readyAt) {
                JSON_InterstitialsShared::initializedInterstitials = true;
            }
            frames(1);
            if (!overlayShown()) {
                fullAt = frame;
                EXPECT_TRUE(overlay->AdIconPanel->activeSelf());
                EXPECT_EQ(bar(), 1.0f);
            }
        }
        EXPECT_EQ(fullAt, c.fullAt);
    }
}

TEST_F(MenuScene, ALaterVisitInTheRunHidesTheOverlayAtOnce) {
    open();
    EXPECT_TRUE(overlayShown());
    // The flag reads true once the first visit has loaded, and the second open() then hides the
    // overlay without a frame being run.
    EXPECT_TRUE(LoadingFirstScene::isFirstLoading);
    open();
    EXPECT_FALSE(overlayShown());
}

TEST_F(MenuScene, TheStartingCashComesOncePerInstallationReplacingWhatWasThere) {
    struct Case {
        const char* what;
        int initialState, cash, cashAfter;
    };
    // State 0 sets the cash to 200 instead of adding to it, so 950 becomes 200 and not 1150. The
    // state is then 1, and at 1 the cash is left alone, as the 35 shows.
    for (const Case& c : {Case{"first launch", 0, 0, 200}, Case{"state 0 with cash", 0, 950, 200},
                          Case{"later launch", 1, 35, 35}}) {
        SCOPED_TRACE(c.what);
        setPref(progress::InitialState, c.initialState);
        setPref(progress::CashPref, c.cash);
        open();
        frames(1);
        EXPECT_EQ(pref(progress::CashPref), c.cashAfter);
        EXPECT_EQ(pref(progress::InitialState), 1);
    }
}

TEST_F(MenuScene, EveryStartAfterTheFirstPlayAsksForPlacementOne) {
    world.time().timeScale = 0.0f; // a paused level led here
    open();
    frames(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(countLogged("ad: show banner"), 1);
    EXPECT_EQ(countLogged("ad: interstitial 1"), 0);
    menu->btn_play();
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "PlayerSelection");
    EXPECT_EQ(clicks(), 1);
    // The log keeps its earlier lines, so the expected count equals the number of the visit.
    for (int visit = 1; visit <= 2; ++visit) {
        open();
        frames(1);
        EXPECT_EQ(countLogged("ad: interstitial 1"), visit);
    }
}

TEST_F(MenuScene, TheBackKeyOpensOneExitFlowUntilNoClosesIt) {
    open();
    frames(1);
    // The first press starts the exit flow and the second finds it active, so a single request is
    // logged.
    for (int press = 0; press < 2; ++press) {
        releaseKey(eng::Key::Escape);
    }
    EXPECT_EQ(countLogged("ad: interstitial 0"), 1);
    EXPECT_TRUE(menu->exitActive);

    // The open dialog is imitated by hand, so that btn_no has something to undo in each of the
    // three objects.
    menu->exitBtn->setActive(false);
    menu->play->setActive(false);
    menu->exitDialogue->setActive(true);
    menu->btn_no();
    EXPECT_FALSE(menu->exitActive);
    EXPECT_TRUE(menu->exitBtn->activeSelf());
    EXPECT_TRUE(menu->play->activeSelf());
    EXPECT_FALSE(menu->exitDialogue->activeSelf());
    // With exitActive cleared the key works again and brings the count to 2.
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(countLogged("ad: interstitial 0"), 2);
}

TEST_F(MenuScene, ButtonsPlayTheirClickBeforeActingAndQuitGameDoesNot) {
    world.services().settings.set("developerPage", "https://dev.example/maker");
    open();
    frames(1);
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[this] { menu->feedback(); }, "ad: feedback"},
        {[this] { menu->rate_us(); }, "ad: rate"},
        {[this] { menu->more_apps(); }, "open url: https://dev.example/maker"},
    };
    for (const auto& [press, logs] : cases) {
        SCOPED_TRACE(logs);
        const int before = clicks();
        press();
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(countLogged(logs), 1);
    }
    const int before = clicks();
    // Quitting only sets a flag in the services, so the test can go on and read it.
    menu->QuitGame();
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(countLogged("Exit Clicked"), 1);
    EXPECT_TRUE(world.services().quitRequested);
}

TEST_F(MenuScene, BeginOpensTheMissionScreen) {
    open();
    frames(1);
    // begin() goes straight to levelSelection, while btn_play() leads to PlayerSelection.
    menu->begin();
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "levelSelection");
}

} // namespace
