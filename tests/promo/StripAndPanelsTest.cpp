/*
 * Runs the strip loader and the panels' loader inside UI trees like those of the game, fed by the
 * loopback server, and judges them by scene objects, scroll bar values and log lines. A test sets
 * the server's answers, calls its fixture's build(), then runs frames until the loading has
 * finished or come to rest. The panels' ready flags and canvases are static, so they outlast a
 * single object; a test that builds twice must reset them or expect the first object's state to
 * remain.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "promo/LocalInterstitialCall.h"
#include "promo/imageScroller.h"
#include "scenes/UiKit.h"
#include "tests/promo/PromoFixture.h"

namespace {

using Lines = std::vector<std::string>;

// A template drawn at twice the size, so a copy's scale tells whether it was set.
eng::Template gameButton() {
    return [](eng::World& world) {
        eng::GameObject* b = ui_kit::buttonTemplate({.name = "game", .text = "Caption"})(world);
        // The two users of this template differ: the strip's copies are expected at scale 1, while
        // the interstitial list's copies keep this 2.
        b->transform().setLocalScale(eng::Vec3(2.0f));
        return b;
    };
}

// The strip as a screen holds it: a scroll view with its content and scroll bar, the
// scroller on it, and the strip loader with its own binding step.
class Strip : public PromoTest {
protected:
    // Leaves bindingStep unset, unlike makeStrip in the fixture, which swaps in a journaling step
    // and would bypass the button binding tested here.
    void build(const std::string& feedPath) {
        eng::World::BuildScope scope(world);
        strip = world.createObject("AdIconPanel")->addComponent<JSON_D>();
        strip->url = server.url(feedPath);
        strip->prefabButton = gameButton();
        eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
        const ui_kit::Scroll row = ui_kit::scrollView(world, canvas, {.name = "AdIcons"});
        scroller = row.view->gameObject().addComponent<imageScroller>();
        scroller->content = row.content;
        scroller->horizontalScrollbar = row.scrollbar;
        content = row.content;
        bar = row.scrollbar;
    }
    // The index is not checked, so call this only once the loader has added that many children to
    // the content.
    eng::GameObject* button(int i) const { return content->children()[std::size_t(i)]; }

    // Set by build() and null before it; the objects belong to the world.
    JSON_D* strip = nullptr;
    imageScroller* scroller = nullptr;
    eng::GameObject* content = nullptr;
    eng::Scrollbar* bar = nullptr;
};

TEST_F(Strip, EachButtonShowsItsPictureWithNoCaptionAtScaleOneAndOpensItsOwnLink) {
    serve("/feed.json", feedOf({entry('A'), entry('B', "/b.png")}, {}));
    build("/feed.json");
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));

    ASSERT_EQ(content->childCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* b = button(i);
        // Copies are numbered from one, so index 0 is "game1".
        EXPECT_EQ(b->name(), "game" + std::to_string(i + 1));
        EXPECT_EQ(b->transform().localScale(), eng::Vec3(1.0f));
        EXPECT_EQ(b->findChild("Text")->getComponent<eng::Text>()->text, "");
        EXPECT_EQ(strip->someClass[std::size_t(i)].assingedButton.get(), b);
    }
    // The feed's leading slash is dropped: "/b.png" becomes b.png directly inside the data folder.
    EXPECT_EQ(button(1)->getComponent<eng::Image>()->picture, (dataDir / "b.png").string());

    // The comparison below covers the whole log, so lines written while loading must go first.
    eng::Log::clearLines();
    // Pressed in reverse order, so a link shared between buttons or taken from the last entry
    // would show up as a wrong address.
    button(1)->getComponent<eng::Button>()->press();
    button(0)->getComponent<eng::Button>()->press();
    EXPECT_EQ(linesFrom(),
              (Lines{"https://store.example/gameB", "open url: https://store.example/gameB",
                     "https://store.example/gameA", "open url: https://store.example/gameA"}));
}

TEST_F(Strip, APictureNoFileHoldsIsDrawnFromMemory) {
    // A bare "/" names no file. An empty name would not do here, because entry() replaces it with
    // "/gameA.jpg".
    serve("/feed.json", feedOf({entry('A', "/")}, {}));
    build("/feed.json");
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));
    const std::string name = button(0)->getComponent<eng::Image>()->picture;
    ASSERT_TRUE(name.starts_with("memory:promo/"));
    const eng::RgbaImage* shown = world.services().pictures.find(name);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(tagOf(*shown), 'A');
}

TEST_F(Strip, ScrollsOnlyOnceCompleteAndWrapsFrom099ToZeroWithoutReachingOne) {
    serve("/feed.json", feedOf({entry('A')}, {}));
    missingPictures = {'A'}; // the build ends early: the row stands still
    build("/feed.json");
    settle();
    EXPECT_FALSE(strip->initialized);
    EXPECT_EQ(bar->value(), 0.0f);

    // Raising the flag by hand starts the scrolling without a finished build, so the count of
    // frames begins at a known value of zero.
    strip->initialized = true;
    float highest = 0.0f;
    int wraps = 0;
    float last = bar->value();
    // 1100 steps of 0.001 are enough for one wrap near frame 991 and far too few for a second.
    for (int frame = 0; frame < 1100; ++frame) {
        frames(1);
        highest = std::max(highest, bar->value());
        // A wrap is a drop to exactly zero from a positive value; the value before it must have
        // reached 0.99.
        if (bar->value() == 0.0f && last > 0.0f) {
            ++wraps;
            EXPECT_GE(last, 0.99f);
        }
        last = bar->value();
    }
    EXPECT_EQ(wraps, 1);
    EXPECT_LT(highest, 1.0f);
    // About 990 steps climb to 0.99 and one more frame returns the bar to zero, which leaves 109
    // steps, or 0.109. The tolerance allows three steps of float drift.
    EXPECT_NEAR(bar->value(), 1100 * 0.001f - 0.991f, 0.003f); // one step a frame
}

TEST_F(Strip, OnCrossHidesItsObjectAndActionOpensTheAddressGiven) {
    // Nothing is served at this path and no frame is run, since both methods are called directly.
    build("/none.json");
    eng::GameObject* ad = world.createObject("ad");
    strip->ourInterstitialAd = ad;
    strip->OnCross();
    EXPECT_FALSE(ad->activeSelf());
    eng::Log::clearLines();
    strip->action("javascript:alert(1)");
    // The address is logged first, as for any link; the second line may say anything except that
    // the address was opened.
    ASSERT_EQ(linesFrom().size(), 2u);
    EXPECT_EQ(linesFrom()[0], "javascript:alert(1)");
    EXPECT_FALSE(logged("open url: javascript"));
}

// The panels' object as the menu makes it: LocalInterstitialCall and the loaders, the
// interstitial panel (first child) and the exit panel (second child) with its fixed buttons.
class Panels : public PromoTest {
protected:
    // Builds the whole object in one scope. The order of the two groups matters, as the panels are
    // told apart by their position among the children.
    eng::GameObject* build(int exitButtons, const std::string& exitFeed = "/exit.json") {
        eng::World::BuildScope scope(world);
        eng::GameObject* object = ui_kit::canvas(world, "LocalInterstitial");
        object->addComponent<LocalInterstitialCall>();
        auto* p = object->addComponent<JSON_Interstitials>();
        p->url = server.url("/feed.json");
        p->urlExit = server.url(exitFeed);
        eng::GameObject* interstitial =
            ui_kit::group(world, object, {.name = "InterstAdCanvas", .shown = false});
        const ui_kit::Scroll list = ui_kit::scrollView(world, interstitial, {.name = "list"});
        p->parentInterstitial = list.content;
        p->horizontalScrollbar2 = list.scrollbar;
        p->prefabInterstitialButton = gameButton();
        eng::GameObject* exit =
            ui_kit::group(world, object, {.name = "MoreAppsCanvas", .shown = false});
        eng::GameObject* fixed = ui_kit::group(world, exit, {.name = "buttons"});
        // shown() finds these buttons by the path "buttons/<name>", so the names here and there
        // must agree.
        for (const char* name : {"exit", "MoreApps", "RateUs", "No"}) {
            ui_kit::button(world, fixed, {.name = name});
        }
        // A test may build more than once, and pointers from the earlier object must not stay in
        // the list.
        exitGames.clear();
        // Each button starts hidden with the caption "keep", so being active proves it was bound
        // and the caption proves its text was left alone.
        for (int k = 0; k < exitButtons; ++k) {
            eng::Button* b = ui_kit::button(
                world, fixed,
                {.name = "ExitPanelBtns" + std::to_string(k + 1), .text = "keep", .shown = false});
            p->ExitPanelBtns.push_back(&b->gameObject());
            exitGames.push_back(&b->gameObject());
        }
        panels = p;
        return object;
    }
    // Reads through the static canvas, so it works only after a frame has let the component take
    // its panels.
    bool shown(const char* name) const {
        return LocalInterstitialCall::MoreAppsCanvas->findChild(std::string("buttons/") + name)
            ->activeSelf();
    }

    // Both point into the latest build. After a scene reload that is the copy which removes
    // itself, so such a test must go through the static canvas instead.
    JSON_Interstitials* panels = nullptr;
    std::vector<eng::GameObject*> exitGames;
};

TEST_F(Panels, AnExitFeedShorterThanThePanelLeavesTheRestAloneLongerNeverCompletes) {
    struct Case {
        int entries;
        bool ready;
        int shownButtons;
    };
    // With three buttons, two entries bind two and complete. Five entries bind the first three,
    // find no button for the fourth, and the ready flag stays false.
    for (const Case& c : {Case{2, true, 2}, Case{5, false, 3}}) {
        SCOPED_TRACE(c.entries);
        std::vector<nlohmann::json> exits;
        for (int k = 0; k < c.entries; ++k) {
            exits.push_back(entry(char('P' + k)));
        }
        // The ready flag is static, so a true left by the first case must not carry over into the
        // second.
        shared_state::resetAll();
        serve("/feed.json", feedOf({}, {entry('I')}));
        serve("/exit.json", feedOf({}, exits));
        eng::GameObject* object = build(3);
        settle();
        EXPECT_EQ(JSON_Interstitials::exitInterstitialinitialized, c.ready);
        int bound = 0;
        for (eng::GameObject* b : exitGames) {
            bound += b->activeSelf() ? 1 : 0;
            EXPECT_EQ(b->findChild("Text")->getComponent<eng::Text>()->text, "keep");
        }
        EXPECT_EQ(bound, c.shownButtons);
        object->findChild("MoreAppsCanvas")->setActive(true);
        frames(1);
        eng::Log::clearLines();
        // Index 1 holds the entry tagged Q ('P' + 1), which is bound in both cases.
        exitGames[1]->getComponent<eng::Button>()->press();
        EXPECT_TRUE(logged("open url: https://store.example/gameQ"));
        // Removed before the next case builds its own, because a second object with a
        // LocalInterstitialCall removes itself.
        world.destroy(object);
        frames(1);
    }
}

TEST_F(Panels, EntryPointsShowTheirVariantOnlyOnceThePanelIsBound) {
    serve("/feed.json", feedOf({}, {entry('I'), entry('J')}));
    serve("/exit.json", feedOf({}, {entry('X')}));
    world.services().settings.set("developerPage", "https://dev.example/maker");
    build(2);
    // Exactly one frame: the canvases are needed below, but the feeds must not have been bound
    // yet.
    frames(1); // the component's first run takes the panels

    eng::Log::clearLines();
    LocalInterstitialCall::CallAd();
    EXPECT_FALSE(LocalInterstitialCall::CallExitAd());
    EXPECT_FALSE(LocalInterstitialCall::CallRateusAd());
    EXPECT_FALSE(LocalInterstitialCall::CallMoreApps(world));
    // Whole lines are compared, so the odd spelling and the trailing spaces are part of what is
    // expected.
    EXPECT_EQ(linesFrom(),
              (Lines{"Local Intrerstitial has been called ", "Local Intrerstitial not loadede ",
                     "open url: https://dev.example/maker", "Local Intrerstitial not loadede "}));
    EXPECT_FALSE(LocalInterstitialCall::MoreAppsCanvas->activeSelf());

    settle();
    ASSERT_TRUE(JSON_Interstitials::initializedInterstitials);
    ASSERT_TRUE(JSON_Interstitials::exitInterstitialinitialized);
    ASSERT_EQ(panels->parentInterstitial->childCount(), 2u);
    const eng::GameObject* game = panels->parentInterstitial->children()[1];
    EXPECT_EQ(game->transform().localScale(), eng::Vec3(2.0f)); // the template's own
    EXPECT_EQ(game->findChild("Text")->getComponent<eng::Text>()->text, "");
    LocalInterstitialCall::CallAd();
    EXPECT_TRUE(LocalInterstitialCall::InterstAdCanvas->activeSelf());

    struct Row {
        const char* call;
        bool exit, moreApps, rateUs, no;
    };
    eng::Log::clearLines();
    EXPECT_TRUE(LocalInterstitialCall::CallExitAd());
    // The rows share one panel with no reset between them, so each also checks that the buttons of
    // the variant before it were hidden again. The first row makes no call, as CallExitAd has just
    // run.
    for (const Row& r :
         {Row{"exit", true, false, false, true}, Row{"more apps", false, false, false, true},
          Row{"rate", false, false, true, true}}) {
        SCOPED_TRACE(r.call);
        if (std::string(r.call) == "more apps") {
            EXPECT_TRUE(LocalInterstitialCall::CallMoreApps(world)); // "MoreApps" stays hidden
        } else if (std::string(r.call) == "rate") {
            EXPECT_TRUE(LocalInterstitialCall::CallRateusAd());
        }
        EXPECT_TRUE(LocalInterstitialCall::MoreAppsCanvas->activeSelf());
        EXPECT_EQ(shown("exit"), r.exit);
        EXPECT_EQ(shown("MoreApps"), r.moreApps);
        EXPECT_EQ(shown("RateUs"), r.rateUs);
        EXPECT_EQ(shown("No"), r.no);
    }
    EXPECT_FALSE(logged("open url")); // a ready panel opens nothing
}

TEST_F(Panels, TheInterstitialListScrollsHalfAsFastOnceBoundAndWraps) {
    serve("/feed.json", feedOf({}, {entry('I')}));
    serve("/exit.json", feedOf({}, {}));
    missingPictures = {'I'}; // the panel's build ends early: its list stands still
    build(1);
    settle();
    ASSERT_FALSE(JSON_Interstitials::initializedInterstitials);
    EXPECT_EQ(panels->horizontalScrollbar2->value(), 0.0f);

    JSON_Interstitials::initializedInterstitials = true;
    frames(100);
    // 100 frames at 0.0005 give 0.05, where the strip would have moved 0.1.
    EXPECT_NEAR(panels->horizontalScrollbar2->value(), 0.05f, 0.001f);
    // The first frame steps to 0.9904, past the 0.99 limit, and the second returns the bar to
    // zero. A third would already move it off zero again.
    panels->horizontalScrollbar2->setValue(0.9899f);
    frames(2);
    EXPECT_EQ(panels->horizontalScrollbar2->value(), 0.0f);
}

TEST_F(Panels, TheObjectOutlivesScenesAndASecondCopyRemovesItselfKeepingTheBoundPanels) {
    serve("/feed.json", feedOf({}, {entry('I')}));
    serve("/exit.json", feedOf({}, {entry('X')}));
    // Scene 0 runs build() on every load, which is how the second copy comes about; scene 1 is
    // empty, so only an object that outlives scenes is left there.
    world.setSceneTable(
        {{"main", [this](eng::World&) { build(1); }}, {"other", [](eng::World&) {}}});
    world.loadSceneNow(0);
    frames(1);
    settle();
    const eng::GameObject* boundExitPanel = LocalInterstitialCall::MoreAppsCanvas.get();
    // The request count after the first load, compared later to show that the copy asked the
    // server for nothing.
    const auto asked = server.paths().size();

    world.loadSceneNow(1);
    frames(1);
    ASSERT_TRUE(LocalInterstitialCall::instance);
    world.loadSceneNow(0); // the menu again: its copy goes at once
    frames(3);
    EXPECT_EQ(LocalInterstitialCall::MoreAppsCanvas.get(), boundExitPanel);
    int copies = 0;
    for (eng::GameObject* o : world.hierarchy()) {
        copies += o->getComponent<LocalInterstitialCall>() ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(server.paths().size(), asked); // the copy's loaders started nothing
    EXPECT_TRUE(LocalInterstitialCall::CallExitAd());
}

TEST_F(Panels, ApplicationQuitOnlyAsksForTheAdAndTheGameGoesOn) {
    serve("/feed.json", feedOf({}, {}));
    serve("/exit.json", feedOf({}, {}));
    eng::GameObject* object = build(1);
    eng::Log::clearLines();
    object->getComponent<LocalInterstitialCall>()->ApplicationQuit();
    // One line in the whole log: the request for the ad, with no quit beside it.
    EXPECT_EQ(linesFrom(), (Lines{"ad: interstitial 0"}));
    EXPECT_FALSE(world.services().quitRequested);
}

} // namespace
