/*
 * Builds the screen where the player picks a level of the chosen mission. The canvas and its
 * LevelSelection component come first, because the buttons' actions are bound to that component
 * and their objects are listed in its fields. Pressing a level button runs OnBtnLevel and then
 * throughStory, which can swap the scene just asked for with a story stop. The mission is read
 * from MissionSelectionShared while the scene is built, so the title and level numbers stay as
 * they were at that moment.
 */
#include "scenes/LevelScreenScene.h"

#include "core/Campaign.h"
#include "frontend/LevelSelection.h"
#include "frontend/StoryRoute.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/ScreenParts.h"

#include <cstdint>

namespace {

// After a level button chose its level and asked for "levels": the mission's story or the
// level's briefing first, where one is due.
void throughStory(eng::World& world) {
    if (!world.sceneChangePending()) {
        return; // the button's argument was refused
    }
    // Read only now, since the button's own action has just set LevelSelect. A result of kLevel
    // means that nothing is due, and the pending change stands; anything else is asked for in its
    // place.
    const std::string stop = story_route::firstStop(LevelSelectionShared::LevelSelect,
                                                    MissionSelectionShared::MissionSelect);
    if (stop != campaign::scene::kLevel) {
        world.loadScene(stop);
    }
}

eng::GameObject* levelButton(eng::World& world, eng::GameObject* parent, LevelSelection* screen,
                             int n) {
    // n counts from 1, as OnBtnLevel's argument does: n = 3 gives "Level3", and the place in the
    // row is 3 - 1 = 2.
    const std::string argument = "Level" + std::to_string(n);
    eng::Button* button =
        ui_kit::button(world, parent,
                       {.name = "OnBtnLevel_" + argument,
                        .text = std::to_string(n),
                        .position = {ui_kit::spread(n - 1, LevelSelection::kButtons, 210.0f), 0.0f},
                        .size = {180.0f, 180.0f},
                        .fontSize = 72.0f,
                        .action = ui_kit::call(screen, &LevelSelection::OnBtnLevel, argument)});
    button->then([&world] { throughStory(world); });
    button->interactable = false; // the screen opens the unlocked ones every frame
    eng::GameObject* object = &button->gameObject();
    screen_parts::lockPicture(world, object, {56.0f, 52.0f});
    // In 64 bits: the mission number may come from a button's text.
    const std::int64_t mission = MissionSelectionShared::MissionSelect;
    // The large caption is the place within the mission; this small one shows the number that
    // levelOf makes of mission and place.
    ui_kit::label(world, object,
                  {.name = "levelNumber",
                   .text = "Level " + std::to_string(campaign::levelOf(mission, n)),
                   .anchor = ui_kit::kBottom,
                   .position = {0.0f, 14.0f},
                   .size = {170.0f, 32.0f},
                   .fontSize = 22.0f});
    return object;
}

} // namespace

void buildLevelScreen(eng::World& world) {
    screen_parts::camera(world);
    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    auto* screen = canvas->addComponent<LevelSelection>();
    canvas->addComponent<eng::SoundPlayer>();
    ui_kit::panel(
        world, canvas,
        {.name = "bg", .color = screen_parts::kBackdropColor, .fill = true, .takesPointer = false});
    screen_parts::title(world, canvas,
                        "Mission " + std::to_string(MissionSelectionShared::MissionSelect));
    // The levels in order and then the back button, which focus also gets separately as the target
    // for going back.
    std::vector<eng::ObjectRef> targets;
    for (int n = 1; n <= LevelSelection::kButtons; ++n) {
        eng::GameObject* button = levelButton(world, canvas, screen, n);
        screen->levelsContent.emplace_back(button);
        targets.emplace_back(button);
    }
    eng::GameObject* back = screen_parts::backButton(
        world, canvas, "SceneChange_3",
        ui_kit::call(screen, &LevelSelection::SceneChange, campaign::scene::kMissionScreenIndex));
    targets.emplace_back(back);
    screen->loading = screen_parts::loadingPanel(world, canvas, "loading");
    screen_parts::focus(world, canvas, targets, back);
}
