/*
 * Builds the briefing screen as one canvas with two parts. The briefing group holds the typing
 * component, its sound player, the radio log and the Skip button, while the component that leads
 * on to the level sits on the canvas itself. The parts are joined by plain pointers set here:
 * typing gets its sound and its text board, Skip calls typing, and the scene change is given the
 * group to follow.
 */
#include "scenes/BriefingScene.h"

#include "core/Campaign.h"
#include "frontend/NextScene.h"
#include "frontend/TextTyping.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/ScreenParts.h"

void buildBriefingScene(eng::World& world) {
    screen_parts::camera(world, {0.03f, 0.05f, 0.06f, 1.0f});
    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");

    // Everything of the briefing goes with its typing component when it hides itself.
    eng::GameObject* briefing = ui_kit::group(world, canvas, {.name = "TextTyping"});
    auto* typing = briefing->addComponent<TextTyping>();
    auto* sound = briefing->addComponent<eng::SoundPlayer>();
    typing->audioSource = sound;

    // The panel's object, not the panel component, becomes the parent of both labels, so they are
    // positioned inside the log.
    eng::GameObject* log =
        &ui_kit::panel(
             world, briefing,
             {.name = "radioLog", .size = {1000.0f, 460.0f}, .color = {0.02f, 0.1f, 0.08f, 0.95f}})
             ->gameObject();
    ui_kit::label(world, log,
                  {.name = "briefingTitle",
                   .text = "Police radio",
                   .anchor = ui_kit::kTopLeft,
                   .position = {32.0f, -20.0f},
                   .size = {900.0f, 44.0f},
                   .fontSize = 26.0f,
                   .align = eng::TextAlign::Left,
                   .color = {0.4f, 0.9f, 0.6f, 1.0f}});
    // Created without text, since the typing component is handed this label to write on.
    eng::Text* board = ui_kit::label(world, log,
                                     {.name = "StoryBoard",
                                      .anchor = ui_kit::kTopLeft,
                                      .position = {32.0f, -80.0f},
                                      .size = {936.0f, 340.0f},
                                      .fontSize = 34.0f,
                                      .align = eng::TextAlign::Left,
                                      .color = {0.75f, 1.0f, 0.8f, 1.0f}});
    // Text starts at the top edge, so the first line keeps its place as further lines appear.
    board->verticalAlign = eng::TextVerticalAlign::Top;
    typing->StoryBoard = board;

    eng::Button* skip = ui_kit::button(world, briefing,
                                       {.name = "Skip",
                                        .text = "Skip",
                                        .anchor = ui_kit::kBottomRight,
                                        .position = {-24.0f, 24.0f},
                                        .size = {160.0f, 56.0f},
                                        .action = ui_kit::call(typing, &TextTyping::Skip)});
    screen_parts::clickFirst(*skip, sound);
    screen_parts::focus(world, canvas, {&skip->gameObject()}, &skip->gameObject());

    // Placed on the canvas, outside the group, so hiding the group does not hide this component's
    // object too.
    auto* next = canvas->addComponent<NextScene>();
    next->scene = campaign::scene::kLevel;
    next->afterHidden = briefing;
}
