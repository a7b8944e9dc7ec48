/*
 * Adds three link buttons to two panels the caller has already built, each bound to a component's
 * method. Only the share component is created here; the controller's two links use the GameSetup
 * passed in.
 */
#include "scenes/LevelShareButtons.h"

#include "level/GameSetup.h"
#include "promo/FacebookShareScore.h"
#include "scenes/UiKit.h"

void addLevelShareButtons(eng::World& world, eng::GameObject& carrier, GameSetup& setup,
                          eng::GameObject& successPanel, eng::GameObject& pausePanel) {
    using namespace ui_kit;
    // Added before the buttons, because the share button's action holds this pointer.
    auto* share = carrier.addComponent<FacebookShareScore>();
    button(world, &successPanel,
           {.name = "ShareScoreOnFB",
            .text = "Share",
            .position = {0.0f, -60.0f}, // under the level's figures, over the leave buttons
            .size = {220.0f, 52.0f},
            .action = call(share, &FacebookShareScore::ShareScoreOnFB)});
    button(world, &pausePanel,
           {.name = "facebook_page",
            .text = "Our page",
            .position = {-130.0f, 96.0f},
            .size = {220.0f, 44.0f},
            .fontSize = 24.0f,
            .action = call(&setup, &GameSetup::facebook_page)});
    // Level with the page button: their positions lie 260 apart and each is 220 wide, which leaves
    // 40 between them.
    button(world, &pausePanel,
           {.name = "youtube_channel",
            .text = "Our videos",
            .position = {130.0f, 96.0f},
            .size = {220.0f, 44.0f},
            .fontSize = 24.0f,
            .action = call(&setup, &GameSetup::youtube_channel)});
}
