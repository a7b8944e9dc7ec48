/*
 * Builds the promotion canvas with its two hidden panels, and the objects that hold their
 * pictures. buildPromoObjects makes the containers, the entry points and the loader component
 * first; the two panel builders then create the widgets and store them in the fields of
 * JSON_Interstitials, where the loaders find the list and buttons to fill. Presses come back
 * through LocalInterstitialCall, either as calls on the component or by hiding a panel through its
 * static members. Leaving the game from the exit panel goes through MainMenu when the world has
 * one.
 */
#include "scenes/PromoPanels.h"

#include "frontend/MainMenu.h"
#include "platform/ui/Canvas.h"
#include "promo/JSON_Interstitials.h"
#include "promo/LocalInterstitialCall.h"
#include "promo/imageContainer.h"
#include "promo/imageContainerExit.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"

namespace {

using namespace ui_kit;

constexpr int kExitPanelGames = 4;
// Order given to the promotion's canvas; a screen whose canvas had a higher one would cover the
// panels.
constexpr int kAboveEveryScreen = 10;

// The exit panel's "No": the panel goes, and on the menu its exit flow closes too.
void closeExitPanel(eng::World& world) {
    setShown(LocalInterstitialCall::MoreAppsCanvas, false);
    // The canvas outlives the menu scene, so the panel can be closed where there is no MainMenu;
    // hiding it is then all that is done.
    if (MainMenu* menu = world.findObjectOfType<MainMenu>()) {
        menu->btn_no();
    }
}

// The exit panel's "exit": leaves the game, through the menu's own quit where there is one.
void quitFromExitPanel(eng::World& world) {
    if (MainMenu* menu = world.findObjectOfType<MainMenu>()) {
        menu->QuitGame();
    } else {
        // Without a menu the quit is only a flag on the world's services; nothing here stops the
        // program on the spot.
        world.services().quitRequested = true;
    }
}

void buildInterstitialPanel(eng::World& world, eng::GameObject* root, JSON_Interstitials& panels) {
    const Dialog panel = dialog(world, root,
                                {.name = "InterstAdCanvas",
                                 .text = "More games from Velmora Works",
                                 .size = {1040.0f, 420.0f},
                                 .shown = false});
    const Scroll list = scrollView(world, panel.panel,
                                   {.name = "interstitialList",
                                    .position = {0.0f, -10.0f},
                                    .size = {980.0f, 220.0f},
                                    .content = "parentInterstitial",
                                    .scrollbar = "horizontalScrollbar2"});
    eng::Button* close = button(world, panel.panel,
                                {.name = "closeInterstitial",
                                 .text = "Close",
                                 .anchor = kBottom,
                                 .position = {0.0f, 24.0f},
                                 .action = inWorld([](eng::World&) {
                                     // The panel is read from the static member when the button is
                                     // pressed, so nothing has to be captured here.
                                     setShown(LocalInterstitialCall::InterstAdCanvas, false);
                                 })});
    // No targets are passed, so dialogFocus sets buttonsInside: the games join the list later and
    // cannot be named yet.
    screen_parts::dialogFocus(world, panel,
                              {.back = &close->gameObject(), .escapePressesBack = true});
    panels.parentInterstitial = list.content;
    panels.horizontalScrollbar2 = list.scrollbar;
    // The pattern for the list's entries, made without a world or a parent, so it is not itself an
    // entry of the list.
    panels.prefabInterstitialButton =
        buttonTemplate({.name = "interstitialGame", .text = "Game", .size = {260.0f, 190.0f}});
}

void buildExitPanel(eng::World& world, eng::GameObject* root, JSON_Interstitials& panels,
                    LocalInterstitialCall* calls) {
    const Dialog panel = dialog(world, root,
                                {.name = "MoreAppsCanvas",
                                 .text = "More games from Velmora Works",
                                 .size = {1040.0f, 460.0f},
                                 .shown = false});
    // The buttons start hidden and are stored in the order of their numbers: k = 0 gives
    // ExitPanelBtns1 at index 0, k = 3 gives ExitPanelBtns4 at index 3.
    for (int k = 0; k < kExitPanelGames; ++k) {
        eng::Button* game = button(world, panel.panel,
                                   {.name = "ExitPanelBtns" + std::to_string(k + 1),
                                    .text = "",
                                    .position = {spread(k, kExitPanelGames, 245.0f), 30.0f},
                                    .size = {225.0f, 165.0f},
                                    .shown = false});
        panels.ExitPanelBtns.push_back(&game->gameObject());
    }
    const eng::Vec2 bottom{0.0f, 28.0f};
    button(world, panel.panel,
           {.name = "exit",
            .text = "Exit",
            .anchor = kBottom,
            .position = bottom + eng::Vec2(-240.0f, 0.0f),
            .action = inWorld(quitFromExitPanel)});
    button(world, panel.panel,
           {.name = "MoreApps",
            .text = "More games",
            .anchor = kBottom,
            .position = bottom,
            .action = call(calls, &LocalInterstitialCall::MoreApps)});
    // Takes the same spot as "MoreApps", so the two would cover each other if both were active.
    button(world, panel.panel,
           {.name = "RateUs",
            .text = "Rate us",
            .anchor = kBottom,
            .position = bottom,
            .action = call(calls, &LocalInterstitialCall::RateUs)});
    eng::Button* no = button(world, panel.panel,
                             {.name = "No",
                              .text = "Back",
                              .anchor = kBottom,
                              .position = bottom + eng::Vec2(240.0f, 0.0f),
                              .action = inWorld(closeExitPanel)});
    // The fixed buttons first, so the panel opens on "exit" (or on what its variant shows),
    // then the games. The pad's B goes back; Escape keeps to the exit flow's rule.
    std::vector<eng::ObjectRef> targets;
    for (const char* name : {"exit", "MoreApps", "RateUs", "No"}) {
        targets.emplace_back(panel.panel->findChild(name));
    }
    // The loop that fills ExitPanelBtns must have run by now. The list ends with 4 + 4 = 8
    // targets, hidden games included, and since it is not empty dialogFocus leaves buttonsInside
    // false.
    targets.insert(targets.end(), panels.ExitPanelBtns.begin(), panels.ExitPanelBtns.end());
    screen_parts::dialogFocus(world, panel,
                              {.targets = std::move(targets), .back = &no->gameObject()});
}

} // namespace

void buildPromoObjects(eng::World& world) {
    // First, so both are registered before any loader reaches its first entry.
    world.createObject("imageContainer")->addComponent<imageContainer>();
    world.createObject("imageContainerExit")->addComponent<imageContainerExit>();

    eng::GameObject* root = canvas(world, "LocalInterstitial", kAboveEveryScreen);
    // Before the loaders: a second copy must be marked for removal before they would start.
    auto* calls = root->addComponent<LocalInterstitialCall>();
    auto* panels = root->addComponent<JSON_Interstitials>();
    // Both builders write into the fields of `panels`, so the component has to exist first; the
    // exit panel also binds two of its buttons to `calls`.
    buildInterstitialPanel(world, root, *panels); // the first child
    buildExitPanel(world, root, *panels, calls);  // the second child
}
