#include "scenes/LevelShareButtons.h"

#include "level/GameSetup.h"
#include "platform/Log.h"
#include "promo/FacebookShareScore.h"
#include "scenes/UiKit.h"

void addLevelShareButtons(eng::World& world, eng::GameObject& carrier, eng::GameObject& canvas) {
    using namespace ui_kit;
    auto* share = carrier.addComponent<FacebookShareScore>();
    auto* setup = carrier.getComponent<GameSetup>();
    eng::GameObject* success = canvas.findChild("successDialogue/successDialoguePanel");
    eng::GameObject* pause = canvas.findChild("pauseDialogue/pauseDialoguePanel");
    if (!success || !pause || !setup) {
        eng::logError("the level's dialogs are not where the share buttons go");
        return;
    }
    button(world, success,
           {.name = "ShareScoreOnFB",
            .text = "Share",
            .position = {0.0f, 20.0f},
            .action = call(share, &FacebookShareScore::ShareScoreOnFB)});
    button(world, pause,
           {.name = "facebook_page",
            .text = "Our page",
            .position = {-130.0f, 96.0f},
            .size = {220.0f, 44.0f},
            .fontSize = 24.0f,
            .action = call(setup, &GameSetup::facebook_page)});
    button(world, pause,
           {.name = "youtube_channel",
            .text = "Our videos",
            .position = {130.0f, 96.0f},
            .size = {220.0f, 44.0f},
            .fontSize = 24.0f,
            .action = call(setup, &GameSetup::youtube_channel)});
}
