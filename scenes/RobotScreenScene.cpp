/*
 * Builds the screen where the player browses, buys and selects a robot. The stage and the robots
 * come first, then the PlayerSelection component, then the canvas whose widgets are stored in that
 * component's fields and whose buttons call its methods. This code only lays things out: what is
 * visible for which robot, and the texts left empty here, are up to PlayerSelection. A robot's
 * index ties together its model, its look, its name label and its place in Players, so these must
 * keep the same order.
 */
#include "scenes/RobotScreenScene.h"

#include "core/Campaign.h"
#include "frontend/PlayerSelection.h"
#include "frontend/Turntable.h"
#include "frontend/WorldLabels.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"
#include "scenes/ScreenParts.h"
#include "scenes/guns/GunModels.h"
#include "scenes/robot/RobotModel.h"

namespace {

using eng::Vec3;
using eng::Vec4;

// Used for the pedestal's mesh, its position and the robots' offset, so changing it here keeps the
// feet on the top.
constexpr float kPedestalHeight = 0.3f;
// Indexed by robot look. Raising kRobotLookCount without adding a name leaves a null pointer in
// the last slot, which the label loop would then use as text.
const char* const kRobotNames[kRobotLookCount] = {"Patrol", "Heavy", "Scout"};
const Vec4 kEquippedColor{0.45f, 0.95f, 0.45f, 1.0f};
const Vec4 kWhyColor{1.0f, 0.55f, 0.35f, 1.0f};

// The stage: a floor, the turntable's pedestal and a light from the front left.
eng::GameObject* stage(eng::World& world) {
    eng::GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles({40.0f, 30.0f, 0.0f});
    // The camera stands about 5.4 units from the pedestal, so 20 covers the robots without
    // spreading the shadows over the whole 40 by 40 floor.
    sun->addComponent<eng::Light>()->shadowDistance = 20.0f;

    eng::GameObject* floor = world.createObject("floor");
    floor->addComponent<eng::MeshRenderer>(eng::share(eng::planeMesh({40.0f, 40.0f})),
                                           Vec4{0.12f, 0.14f, 0.2f, 1.0f});
    eng::GameObject* pedestal = world.createObject("turntable");
    // Raised by half its height, 0.3 / 2 = 0.15, so that the cylinder, centred on its origin,
    // stands on the floor at y = 0 and has its top at 0.3.
    pedestal->transform().setPosition({0.0f, kPedestalHeight * 0.5f, 0.0f});
    pedestal->addComponent<eng::MeshRenderer>(
        eng::share(eng::cylinderMesh(1.5f, kPedestalHeight, 48)), Vec4{0.3f, 0.33f, 0.4f, 1.0f});
    pedestal->addComponent<Turntable>();
    return pedestal;
}

} // namespace

void buildRobotScreen(eng::World& world) {
    eng::GameObject* cam = screen_parts::camera(world, {0.1f, 0.12f, 0.18f, 1.0f});
    cam->transform().setPosition({0.0f, 2.0f, -5.4f});
    // Must follow setPosition, since the direction is worked out from where the camera stands. The
    // point aimed at is near the middle of a robot, which stands from 0.3 to 0.3 + kRobotHeight =
    // 2.5.
    cam->transform().lookAt({0.0f, 1.3f, 0.0f});
    cam->getComponent<eng::Camera>()->fieldOfView = 45.0f;

    eng::GameObject* pedestal = stage(world);
    std::vector<eng::ObjectRef> robots;
    for (int i = 0; i < kRobotLookCount; ++i) {
        // The robots are children of the pedestal, so they turn with it, and they share one spot:
        // only one should be visible at a time.
        eng::GameObject* robot = world.createObject("Players" + std::to_string(i + 1), pedestal);
        // Counted from the pedestal's middle: 0.15 up from a centre at 0.15 puts the feet at 0.3,
        // the pedestal's top.
        robot->transform().setLocalPosition({0.0f, kPedestalHeight * 0.5f, 0.0f});
        robot->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f}); // facing the camera
        buildRobotModel(world, *robot, playerRobotLook(i), chosenGun(world));
        robots.emplace_back(robot);
    }

    eng::GameObject* owner = world.createObject("PlayerSelection");
    owner->addComponent<eng::SoundPlayer>();
    auto* screen = owner->addComponent<PlayerSelection>();
    // A copy of the references; `robots` itself is still needed below, where each label is paired
    // with its robot.
    screen->Players = robots;

    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    screen_parts::title(world, canvas, "Choose your robot");
    // Each robot's name under the title, shown with its robot.
    auto* names = canvas->addComponent<WorldLabels>();
    for (int i = 0; i < kRobotLookCount; ++i) {
        eng::Text* name = ui_kit::label(world, canvas,
                                        {.name = "robotName" + std::to_string(i + 1),
                                         .text = kRobotNames[i],
                                         .anchor = ui_kit::kBottomLeft,
                                         .size = {400.0f, 44.0f},
                                         .fontSize = 32.0f,
                                         .color = screen_parts::kAccent});
        // With the pivot in the middle, the label's position means its centre, so a name stays
        // centred whatever its length.
        name->pivot = {0.5f, 0.5f};
        // Pairs label i with robot i, so this loop can only run once the robots have been made.
        // The last value is the label's offset from its robot, 330 up.
        names->entries.push_back(
            {robots[static_cast<std::size_t>(i)], &name->gameObject(), {0.0f, 330.0f}});
    }
    // The label that shows the amount, not the box around it; it reads "0" until PlayerSelection
    // writes to it.
    screen->coins = screen_parts::cashLabel(world, canvas, "coins");
    // Both arrows call the same method and differ only in the word they pass, "left" or "right",
    // which has to match what SelectionBtn expects.
    screen->leftBtn =
        &ui_kit::button(world, canvas,
                        {.name = "SelectionBtn_left",
                         .text = "<",
                         .anchor = ui_kit::kLeft,
                         .position = {140.0f, 20.0f},
                         .size = {96.0f, 96.0f},
                         .fontSize = 56.0f,
                         .action = ui_kit::call(screen, &PlayerSelection::SelectionBtn, "left")})
             ->gameObject();
    screen->rightBtn =
        &ui_kit::button(world, canvas,
                        {.name = "SelectionBtn_right",
                         .text = ">",
                         .anchor = ui_kit::kRight,
                         .position = {-140.0f, 20.0f},
                         .size = {96.0f, 96.0f},
                         .fontSize = 56.0f,
                         .action = ui_kit::call(screen, &PlayerSelection::SelectionBtn, "right")})
             ->gameObject();
    // Has no text of its own yet. It starts 120 above the bottom edge and is 48 high, so it ends
    // at 168, where the line above it begins.
    screen->buyText = ui_kit::label(world, canvas,
                                    {.name = "buyText",
                                     .anchor = ui_kit::kBottom,
                                     .position = {0.0f, 120.0f},
                                     .size = {300.0f, 48.0f},
                                     .fontSize = 36.0f,
                                     .color = screen_parts::kAccent});
    screen->BuyBtn = &ui_kit::button(world, canvas,
                                     {.name = "BuyButton",
                                      .text = "Buy",
                                      .anchor = ui_kit::kBottom,
                                      .position = {0.0f, 40.0f},
                                      .action = ui_kit::call(screen, &PlayerSelection::BuyButton)})
                          ->gameObject();
    // Lies on the same spot as the buy button and the dim "CannotBuy" button, so the three are
    // alternatives and two of them active together would overlap. The number in its name is the
    // gun screen's index in gameScenes().
    screen->SelectBtn =
        &ui_kit::button(world, canvas,
                        {.name = "ChangeScene_2",
                         .text = "Select",
                         .anchor = ui_kit::kBottom,
                         .position = {0.0f, 40.0f},
                         .action = ui_kit::call(screen, &PlayerSelection::ChangeScene,
                                                campaign::scene::kGunScreenIndex)})
             ->gameObject();
    // What explains the robot on show: over the price, the cash missing or the "Equipped" mark
    // (never both: an equipped robot is free or bought); in the buy button's place while the
    // cash falls short, a dim button that says why when pressed.
    screen->missingText = ui_kit::label(world, canvas,
                                        {.name = "missingText",
                                         .anchor = ui_kit::kBottom,
                                         .position = {0.0f, 168.0f},
                                         .size = {640.0f, 40.0f},
                                         .fontSize = 26.0f});
    screen->equippedMark = &ui_kit::label(world, canvas,
                                          {.name = "equippedMark",
                                           .text = "Equipped",
                                           .anchor = ui_kit::kBottom,
                                           .position = {0.0f, 168.0f},
                                           .size = {300.0f, 40.0f},
                                           .fontSize = 28.0f,
                                           .color = kEquippedColor})
                                ->gameObject();
    // Hidden at first, so the dim button does not lie over the buy and select buttons before
    // PlayerSelection has decided which one applies.
    screen->cannotBuyBtn =
        &ui_kit::button(world, canvas,
                        {.name = "CannotBuy",
                         .text = "Buy",
                         .anchor = ui_kit::kBottom,
                         .position = {0.0f, 40.0f},
                         .color = {0.45f, 0.42f, 0.38f, 1.0f},
                         .shown = false,
                         .action = ui_kit::call(screen, &PlayerSelection::CannotBuy)})
             ->gameObject();
    // Set apart under the title, away from the buttons, and hidden until there is a reason to
    // show.
    screen->whyText = ui_kit::label(world, canvas,
                                    {.name = "whyText",
                                     .anchor = ui_kit::kTop,
                                     .position = {0.0f, -104.0f},
                                     .size = {900.0f, 44.0f},
                                     .fontSize = 30.0f,
                                     .color = kWhyColor,
                                     .shown = false});
    eng::GameObject* back = screen_parts::backButton(
        world, canvas, "ChangeScene_0",
        ui_kit::call(screen, &PlayerSelection::ChangeScene, campaign::scene::kMainMenuIndex));
    // Comes last because it takes copies of the references, so a button created afterwards would
    // be left out. The three alternative middle buttons are all listed, between the left and right
    // arrows; the back button is passed twice, as a target and as what "back" presses.
    screen_parts::focus(world, canvas,
                        {screen->leftBtn, screen->BuyBtn, screen->SelectBtn, screen->cannotBuyBtn,
                         screen->rightBtn, back},
                        back);
}
