/*
 * Builds the main menu in two layers: a 3D stage with city, robot and camera, and a canvas over it
 * with title, buttons, strip, dialogs and loading cover. The components that do the menu's work
 * sit together on one object, made before the canvas, because the buttons' actions are bound to
 * them. In return the builder functions fill those components' fields with the objects and texts
 * they later work on. The order of the builder calls on the canvas is also the order of layers, so
 * the dialogs come after the buttons and the strip.
 */
#include "scenes/MainMenuScene.h"

#include "core/SharedState.h"
#include "frontend/LoadingFirstScene.h"
#include "frontend/MainMenu.h"
#include "frontend/MainMenuSettings.h"
#include "frontend/Turntable.h"
#include "frontend/VideoPlay.h"
#include "platform/anim/Animation.h"
#include "platform/render/Camera.h"
#include "platform/sound/SoundPlayer.h"
#include "promo/JSON_D.h"
#include "promo/imageScroller.h"
#include "scenes/CityScene.h"
#include "scenes/PromoPanels.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "scenes/guns/GunModels.h"
#include "scenes/robot/RobotLook.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"

#include <iterator>

namespace {

using namespace ui_kit;
using eng::Vec2;
using eng::Vec3;

constexpr std::uint32_t kBackdropSeed = 7; // the level's streets, a smaller piece of them
constexpr int kBackdropBlocks = 4;
const eng::Vec4 kTitleColor{1.0f, 0.78f, 0.25f, 1.0f};

// The robot chosen last, on a street crossing, looked at from a little above and from its
// side of the street, so it stands right of the menu's buttons and above the strip.
void buildStage(eng::World& world) {
    // The drawn streets and the robot's place come from this one layout, so the crossing asked for
    // below is one that the backdrop shows.
    const CityLayout city = CityLayout::generate(kBackdropSeed, kBackdropBlocks);
    buildCityBackdrop(world, city);
    // Integer halves of the block count: 4 / 2 = 2, hence crossing (2, 2). The place follows if
    // the count changes.
    const Vec3 stand = city.crossing(kBackdropBlocks / 2, kBackdropBlocks / 2);

    eng::GameObject* robot = world.createObject("menuRobot");
    robot->transform().setPosition(stand);
    // The camera stands on the robot's -Z side, which a heading of 180 would face squarely; 200
    // starts the robot 20 degrees off that, before the turntable moves it.
    robot->transform().setEulerAngles({0.0f, 200.0f, 0.0f});
    buildRobotModel(world, *robot, playerRobotLook(PlayerSelectionShared::SelectCount),
                    chosenGun(world));
    robot_rig::addAnimation(*robot)->defaultClip = "idle";
    robot->addComponent<Turntable>()->degreesPerSecond = 18.0f;

    eng::GameObject* camera = world.createObject("MainCamera");
    camera->setTag("MainCamera");
    auto* view = camera->addComponent<eng::Camera>();
    view->clearColor = {0.55f, 0.66f, 0.8f, 1.0f};
    view->farClip = 400.0f;
    // Both points are offsets from the robot's feet. The aim point lies 1.7 to the left of the
    // robot, which pushes the robot to the right in the picture, and the drop from 1.9 to 1.1
    // gives the slight look down. Change the two together, or the robot slides under the buttons.
    camera->transform().setPosition(stand + Vec3(-1.0f, 1.9f, -4.6f));
    camera->transform().lookAt(stand + Vec3(-1.7f, 1.1f, 0.0f));
}

// Row `row` of the column under the title, or, with a negative row, the top right corner's
// row of small buttons counted from the right (-1 the rightmost).
eng::GameObject* menuButton(eng::World& world, eng::GameObject* canvas, const std::string& name,
                            const std::string& caption, int row, Action action) {
    // The sign of the row picks the whole layout: anchor, position, size and font. In the corner,
    // row -1 sits at x = -24 and row -2 at -24 - 200 = -224, so buttons 184 wide keep 16 between
    // them. In the column, row 0 sits at y = -196 and row 4 at -196 - 264 = -460, with 10 between
    // buttons 56 high.
    const bool corner = row < 0;
    return &button(world, canvas,
                   {.name = name,
                    .text = caption,
                    .anchor = corner ? kTopRight : kTopLeft,
                    .position = corner ? Vec2(-24.0f + 200.0f * static_cast<float>(row + 1), -24.0f)
                                       : Vec2(60.0f, -196.0f - 66.0f * static_cast<float>(row)),
                    .size = corner ? Vec2(184.0f, 50.0f) : Vec2(280.0f, 56.0f),
                    .fontSize = corner ? 24.0f : 28.0f,
                    .action = std::move(action)})
                ->gameObject();
}

// The title logo: the emblem, and the name beside it in the title's gold.
void buildTitle(eng::World& world, eng::GameObject* canvas) {
    // The emblem starts at x = 52 and is 100 wide, so it ends at 152, and the name at 168 clears
    // it by 16.
    icon(world, canvas,
         {.name = "gameLogo",
          .anchor = kTopLeft,
          .position = {52.0f, -36.0f},
          .size = {100.0f, 100.0f},
          .color = kTitleColor,
          .icon = "icon/logo"});
    label(world, canvas,
          {.name = "gameTitle",
           .text = "KOLVARAN",
           .anchor = kTopLeft,
           .position = {168.0f, -40.0f},
           .size = {700.0f, 100.0f},
           .fontSize = 88.0f,
           .align = eng::TextAlign::Left,
           .color = kTitleColor});
    label(world, canvas,
          {.name = "gameSubtitle",
           .text = "Robot. Motorbike. Car. Helicopter.",
           .anchor = kTopLeft,
           .position = {60.0f, -132.0f},
           .size = {700.0f, 40.0f},
           .fontSize = 28.0f,
           .align = eng::TextAlign::Left});
}

// The menu's column of buttons; the menu's fields name the ones its exit flow hides.
void buildButtons(eng::World& world, eng::GameObject* canvas, MainMenu* menu,
                  MainMenuSettings* settings) {
    // The names given here are looked up again below to build the focus list, so a button renamed
    // here must be renamed there too.
    menu->play = menuButton(world, canvas, "btn_play", "Play", 0, call(menu, &MainMenu::btn_play));
    menuButton(world, canvas, "begin", "Missions", 1, call(menu, &MainMenu::begin));
    menu->moreapps =
        menuButton(world, canvas, "more_apps", "More games", 2, call(menu, &MainMenu::more_apps));
    menuButton(world, canvas, "rate_us", "Rate us", 3, call(menu, &MainMenu::rate_us));
    menu->feedback_btn =
        menuButton(world, canvas, "feedback", "Feedback", 4, call(menu, &MainMenu::feedback));
    // Row -2 puts this one just left of Exit, which takes row -1.
    menuButton(world, canvas, "OpenSettings", "Settings", -2,
               call(settings, &MainMenuSettings::OpenSettings));
    // Exit shows one dialog: the promotion's exit panel when it is ready, else the menu's own.
    menu->exitBtn = menuButton(world, canvas, "Exit", "Exit", -1, call(menu, &MainMenu::Exit));
    // The menu by keys and pad, Play first, so Enter alone plays; B is the back key (Exit).
    std::vector<eng::ObjectRef> targets;
    // The order of this list is the order given to focus, not the order of creation alone: the
    // column from top to bottom, then the corner from left to right.
    for (const char* name :
         {"btn_play", "begin", "more_apps", "rate_us", "feedback", "OpenSettings", "Exit"}) {
        targets.emplace_back(canvas->findChild(name));
    }
    // No back button is passed, unlike on the level and mission screens, because here the back key
    // belongs to the menu's exit flow.
    screen_parts::focus(world, canvas, std::move(targets));
}

// The dialog is built hidden. Its buttons hang on the panel, while the menu is handed the
// backdrop, the object to switch to show or hide the dialog as a whole.
void buildExitDialog(eng::World& world, eng::GameObject* canvas, MainMenu* menu) {
    const Dialog exit = dialog(world, canvas,
                               {.name = "exitDialogue",
                                .text = "Leave the game?",
                                .size = {560.0f, 280.0f},
                                .shown = false});
    button(world, exit.panel,
           {.name = "btn_yes",
            .text = "Yes",
            .anchor = kBottom,
            .position = {-130.0f, 40.0f},
            .action = call(menu, &MainMenu::btn_yes)});
    button(world, exit.panel,
           {.name = "btn_no",
            .text = "No",
            .anchor = kBottom,
            .position = {130.0f, 40.0f},
            .action = call(menu, &MainMenu::btn_no)});
    menu->exitDialogue = exit.backdrop;
    // The pad's B answers No; Escape keeps to the exit flow's rule (ignored while it is open).
    screen_parts::dialogFocus(world, exit, {.back = exit.panel->findChild("btn_no")});
}

// One table of rows gives the labels on the left; the controls on the right are then added by row
// number. The numbers passed to stepper and toggle must therefore follow the table's order, or a
// control ends up beside another setting's label.
void buildSettingsDialog(eng::World& world, eng::GameObject* canvas, MainMenuSettings* settings) {
    const Dialog panel = dialog(
        world, canvas,
        {.name = "settingsPanel", .text = "Settings", .size = {720.0f, 640.0f}, .shown = false});
    settings->settingsPanel = panel.backdrop;
    // The name is a prefix for object names: "music" gives "musicLabel" for the caption and, in a
    // stepper row, "musicText" for the value.
    struct Row {
        const char* name;
        const char* caption;
    };
    const Row rows[] = {{"music", "Music"},           {"effects", "Effects"},
                        {"fullscreen", "Fullscreen"}, {"pause", "Pause in background"},
                        {"aimAssist", "Aim assist"},  {"shoulderCamera", "Shoulder camera"},
                        {"graphics", "Graphics"}};
    // Seven rows above the back button.
    auto rowY = [](int k) { return -96.0f - 64.0f * static_cast<float>(k); };
    // The rows start 64 apart and are 56 high, so row 0 lies at -96 and row 6 at -96 - 384 = -480.
    // In a panel 640 high that leaves room for the back button; another row would need a taller
    // panel.
    for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
        label(world, panel.panel,
              {.name = std::string(rows[k].name) + "Label",
               .text = rows[k].caption,
               .anchor = kTopLeft,
               .position = {40.0f, rowY(k)},
               .size = {320.0f, 56.0f},
               .align = eng::TextAlign::Left});
    }
    // Makes a minus button, a value and a plus button from left to right. The value parameter is a
    // reference to a field of the settings component, so assigning the new label to it is what
    // lets the component write the current volume there. The label gets no text here.
    auto stepper = [&](int k, const char* down, const char* up, void (MainMenuSettings::*less)(),
                       void (MainMenuSettings::*more)(), eng::Ref<eng::Text>& value) {
        button(world, panel.panel,
               {.name = down,
                .text = "-",
                .anchor = kTopRight,
                .position = {-250.0f, rowY(k)},
                .size = {64.0f, 56.0f},
                .action = call(settings, less)});
        value = label(world, panel.panel,
                      {.name = std::string(rows[k].name) + "Text",
                       .anchor = kTopRight,
                       .position = {-130.0f, rowY(k)},
                       .size = {110.0f, 56.0f}});
        button(world, panel.panel,
               {.name = up,
                .text = "+",
                .anchor = kTopRight,
                .position = {-40.0f, rowY(k)},
                .size = {64.0f, 56.0f},
                .action = call(settings, more)});
    };
    stepper(0, "MusicVolumeDown", "MusicVolumeUp", &MainMenuSettings::MusicVolumeDown,
            &MainMenuSettings::MusicVolumeUp, settings->musicText);
    stepper(1, "EffectsVolumeDown", "EffectsVolumeUp", &MainMenuSettings::EffectsVolumeDown,
            &MainMenuSettings::EffectsVolumeUp, settings->effectsText);
    // A single button whose own caption shows the setting's state, so it is created without text.
    // The caption's text component is found through the button's child "Text" and returned for the
    // settings to write to; that child has to exist, as the result is used directly. The width of
    // 274 matches a stepper row, from the plus button's right edge at 40 to the minus button's
    // left edge at 250 + 64 = 314.
    auto toggle = [&](int k, const char* name, void (MainMenuSettings::*flip)()) {
        eng::Button* b = button(world, panel.panel,
                                {.name = name,
                                 .anchor = kTopRight,
                                 .position = {-40.0f, rowY(k)},
                                 .size = {274.0f, 56.0f},
                                 .action = call(settings, flip)});
        return b->gameObject().findChild("Text")->getComponent<eng::Text>();
    };
    // Rows 2 to 6 of the table, each storing its caption in the field its setting writes to.
    settings->fullscreenText = toggle(2, "ToggleFullscreen", &MainMenuSettings::ToggleFullscreen);
    settings->pauseText =
        toggle(3, "TogglePauseOnFocusLoss", &MainMenuSettings::TogglePauseOnFocusLoss);
    settings->aimAssistText = toggle(4, "ToggleAimAssist", &MainMenuSettings::ToggleAimAssist);
    settings->shoulderCameraText =
        toggle(5, "ToggleShoulderCamera", &MainMenuSettings::ToggleShoulderCamera);
    settings->graphicsText = toggle(6, "CycleGraphics", &MainMenuSettings::CycleGraphics);
    eng::Button* close = button(world, panel.panel,
                                {.name = "CloseSettings",
                                 .text = "Back",
                                 .anchor = kBottom,
                                 .position = {0.0f, 32.0f},
                                 .action = call(settings, &MainMenuSettings::CloseSettings)});
    // Here Escape presses Back as well, unlike in the exit dialog, where the exit flow handles
    // that key.
    screen_parts::dialogFocus(world, panel,
                              {.back = &close->gameObject(), .escapePressesBack = true});
}

// The more-games strip along the bottom. It is shown from the start, under the first-load
// overlay, so that it builds while the bar fills.
eng::GameObject* buildStrip(eng::World& world, eng::GameObject* canvas) {
    // As wide as the 1280 pixel reference canvas. The height of 176 holds the scroll row, which
    // reaches 6 + 134 = 140 from the bottom, and the title, which ends 34 below the top at 142.
    eng::GameObject* icons = &panel(world, canvas,
                                    {.name = "AdIconPanel",
                                     .anchor = kBottom,
                                     .size = {1280.0f, 176.0f},
                                     .color = {0.05f, 0.07f, 0.12f, 0.8f}})
                                  ->gameObject();
    label(world, icons,
          {.name = "moreGamesTitle",
           .text = "More games from Velmora Works",
           .anchor = kTopLeft,
           .position = {24.0f, -4.0f},
           .size = {600.0f, 30.0f},
           .fontSize = 20.0f,
           .align = eng::TextAlign::Left});
    auto* strip = icons->addComponent<JSON_D>();
    // An icon 120 high fits the row's 134; a taller one would not.
    strip->prefabButton =
        buttonTemplate({.name = "AdIcon", .text = "Game", .size = {180.0f, 120.0f}});
    const Scroll row = scrollView(world, icons,
                                  {.name = "AdIcons",
                                   .anchor = kBottom,
                                   .position = {0.0f, 6.0f},
                                   .size = {1240.0f, 134.0f},
                                   .color = {0.0f, 0.0f, 0.0f, 0.25f},
                                   .spacing = 14.0f});
    // The scroller sits on the view's own object and needs both the content and the scrollbar of
    // the same scroll view.
    auto* scroller = row.view->gameObject().addComponent<imageScroller>();
    scroller->content = row.content;
    scroller->horizontalScrollbar = row.scrollbar;
    return icons;
}

// The cover fills the canvas and is fully opaque, so nothing of the menu shows through while it is
// up.
void buildLoadingPanel(eng::World& world, eng::GameObject* canvas, LoadingFirstScene* overlay) {
    eng::Image* cover = panel(
        world, canvas, {.name = "loadingPanel", .color = {0.06f, 0.07f, 0.1f, 1.0f}, .fill = true});
    label(world, &cover->gameObject(),
          {.name = "loadingTitle",
           .text = "KOLVARAN",
           .position = {0.0f, 90.0f},
           .size = {800.0f, 110.0f},
           .fontSize = 96.0f,
           .color = kTitleColor});
    panel(world, &cover->gameObject(),
          {.name = "loadingbarBack",
           .position = {0.0f, -60.0f},
           .size = {640.0f, 26.0f},
           .color = {1.0f, 1.0f, 1.0f, 0.15f},
           .takesPointer = false});
    // Same place and size as the faint bar before it, and created after it, so the coloured bar
    // lies on top and the pale one shows where it is not yet filled. Keep the two in step when
    // moving either.
    eng::Image* bar = panel(world, &cover->gameObject(),
                            {.name = "loadingbar",
                             .position = {0.0f, -60.0f},
                             .size = {640.0f, 26.0f},
                             .color = kButtonColor,
                             .takesPointer = false});
    // The overlay gets the cover's object, which carries the title and both bars with it, and the
    // bar's image for showing progress.
    overlay->loadingPanel = &cover->gameObject();
    overlay->loadingbar = bar;
}

} // namespace

void buildMainMenuScene(eng::World& world) {
    buildPromoObjects(world);
    buildStage(world);

    // One object carries all the menu's components, and they must exist before buildButtons and
    // the dialogs bind actions to them.
    eng::GameObject* menuObject = world.createObject("MainMenu");
    menuObject->addComponent<eng::SoundPlayer>();
    auto* menu = menuObject->addComponent<MainMenu>();
    auto* settings = menuObject->addComponent<MainMenuSettings>();
    auto* overlay = menuObject->addComponent<LoadingFirstScene>();
    menuObject->addComponent<VideoPlay>();

    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    buildTitle(world, canvas);
    buildButtons(world, canvas, menu, settings);
    // The overlay keeps the strip as well as its own panel, so the strip has to be built before
    // the overlay's fields are complete.
    overlay->AdIconPanel = buildStrip(world, canvas);
    buildExitDialog(world, canvas, menu);
    buildSettingsDialog(world, canvas, settings);
    buildLoadingPanel(world, canvas, overlay); // last: over everything of the menu
}
