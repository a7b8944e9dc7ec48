/*
 * Builds the screen with a card for each mission. The MissionSelection component on the canvas
 * comes first, because the cards' actions are bound to it, and it then receives the background,
 * the two groups, the cards and the loading panel in its fields. Choosing a card calls ChangeScene
 * with the mission's name as text, and the back button calls OnBtnBack.
 */
#include "scenes/MissionScreenScene.h"

#include "core/Campaign.h"
#include "frontend/MissionSelection.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/ScreenParts.h"

namespace {

// The array's size follows kMissions. A higher count would leave null names at the end, and a
// lower one would not compile, so a new mission needs its name here.
const char* const kMissionNames[campaign::kMissions] = {"The city club", "The sea port",
                                                        "The iron district", "The tower"};

// A mission's card: a button with its lock picture as first child, then its texts.
eng::GameObject* missionCard(eng::World& world, eng::GameObject* parent, MissionSelection* screen,
                             int mission) {
    // Missions count from 1: mission 2 gives "Mission2", the object "ChangeScene_Mission2", and
    // index 1 for both its place and its name.
    const std::string argument = "Mission" + std::to_string(mission);
    eng::Button* card = ui_kit::button(
        world, parent,
        {.name = "ChangeScene_" + argument,
         .position = {ui_kit::spread(mission - 1, campaign::kMissions, 280.0f), -10.0f},
         .size = {250.0f, 330.0f},
         .color = {0.16f, 0.42f, 0.62f, 1.0f},
         .action = ui_kit::call(screen, &MissionSelection::ChangeScene, argument)});
    card->interactable = false; // until the screen finds the mission open
    eng::GameObject* object = &card->gameObject();
    screen_parts::lockPicture(world, object, {0.0f, -30.0f});
    ui_kit::label(world, object,
                  {.name = "missionNumber",
                   .text = "Mission " + std::to_string(mission),
                   .anchor = ui_kit::kTop,
                   .position = {0.0f, -30.0f},
                   .size = {230.0f, 50.0f},
                   .fontSize = 36.0f});
    ui_kit::label(world, object,
                  {.name = "missionName",
                   .text = kMissionNames[mission - 1],
                   .anchor = ui_kit::kTop,
                   .position = {0.0f, -90.0f},
                   .size = {230.0f, 40.0f},
                   .fontSize = 24.0f,
                   .color = screen_parts::kAccent});
    return object;
}

} // namespace

void buildMissionScreen(eng::World& world) {
    screen_parts::camera(world);
    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    auto* screen = canvas->addComponent<MissionSelection>();
    canvas->addComponent<eng::SoundPlayer>();

    // The title is made a child of this background, so it is shown, hidden and moved along with
    // it.
    screen->bg = &ui_kit::panel(world, canvas,
                                {.name = "bg",
                                 .color = screen_parts::kBackdropColor,
                                 .fill = true,
                                 .takesPointer = false})
                      ->gameObject();
    screen_parts::title(world, screen->bg.get(), "Choose a mission");
    // The cards go into this group and the back button into "btns", which gives the screen one
    // handle for each set.
    eng::GameObject* scroll = ui_kit::group(world, canvas, {.name = "scroll"});
    screen->scroll = scroll;
    std::vector<eng::ObjectRef> targets;
    // The cards are stored in mission order, so mission 1 is at index 0 of levelsContent.
    for (int m = 1; m <= campaign::kMissions; ++m) {
        eng::GameObject* card = missionCard(world, scroll, screen, m);
        screen->levelsContent.emplace_back(card);
        targets.emplace_back(card);
    }
    eng::GameObject* btns = ui_kit::group(world, canvas, {.name = "btns"});
    screen->btns = btns;
    eng::GameObject* back = screen_parts::backButton(
        world, btns, "OnBtnBack", ui_kit::call(screen, &MissionSelection::OnBtnBack));
    targets.emplace_back(back);
    // Created after the groups so that it lies over the cards and the back button.
    screen->loading = screen_parts::loadingPanel(world, canvas, "loading");
    screen_parts::focus(world, canvas, targets, back);
}
