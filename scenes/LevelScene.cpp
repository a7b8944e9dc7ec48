#include "scenes/LevelScene.h"

#include "core/PlayerSettings.h"
#include "core/SharedState.h"
#include "level/GamePlay.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/MiniMapMarker.h"
#include "player/CameraFollow.h"
#include "player/Reticle.h"
#include "scenes/CityScene.h"
#include "scenes/FormControls.h"
#include "scenes/LevelCombat.h"
#include "scenes/LevelEnemies.h"
#include "scenes/LevelHitFeedback.h"
#include "scenes/LevelShareButtons.h"
#include "scenes/PlayerForms.h"
#include "scenes/UiKit.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"

#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr std::uint32_t kCitySeed = 20261222;
constexpr float kLevelTime = 150.0f; // the clock before any level was completed in a run

// Crossings of the street grid where each level of a mission starts, and the heading there.
struct Spawn {
    int i, j;
    float heading;
};
constexpr Spawn kSpawns[5] = {
    {3, 3, 0.0f}, {1, 5, 90.0f}, {5, 1, 270.0f}, {6, 6, 180.0f}, {2, 2, 45.0f}};

eng::GameObject* robot(eng::World& world, const std::string& name, const std::string& tag,
                       const RobotLook& look, BehaviourAction side) {
    eng::GameObject* object = world.createObject(name);
    object->setTag(tag);
    buildRobotModel(world, *object, look);
    auto* health = object->addComponent<HealthManager>();
    health->behaviour = side;
    return object;
}

// The reticle: a ring of four ticks round a dot, dark-edged so it reads on sky and on walls,
// placed every frame where the shown form's next volley goes.
void buildReticle(eng::World& world, eng::GameObject* hudGroup) {
    using namespace ui_kit;
    eng::Image* frame = panel(world, hudGroup,
                              {.name = "reticle",
                               .anchor = kBottomLeft,
                               .size = {44.0f, 44.0f},
                               .color = kClear,
                               .takesPointer = false});
    frame->pivot = kCentre;
    auto* reticle = hudGroup->addComponent<Reticle>();
    reticle->reticle = &frame->gameObject();
    struct Tick {
        const char* name;
        Vec2 anchor, size;
    };
    const Tick ticks[] = {{"reticleTop", kTop, {4.0f, 14.0f}},
                          {"reticleBottom", kBottom, {4.0f, 14.0f}},
                          {"reticleLeft", kLeft, {14.0f, 4.0f}},
                          {"reticleRight", kRight, {14.0f, 4.0f}},
                          {"reticleDot", kCentre, {5.0f, 5.0f}}};
    for (const Tick& t : ticks) {
        const eng::Vec4 shadow{0.0f, 0.0f, 0.0f, 0.6f};
        panel(world, &frame->gameObject(),
              {.name = std::string(t.name) + "Shadow",
               .anchor = t.anchor,
               .size = t.size + Vec2(3.0f),
               .color = shadow,
               .takesPointer = false});
        reticle->marks.emplace_back(panel(world, &frame->gameObject(),
                                          {.name = t.name,
                                           .anchor = t.anchor,
                                           .size = t.size,
                                           .color = reticle->freeColor,
                                           .takesPointer = false}));
    }
}

void buildHud(eng::World& world, GameSetup* setup, eng::GameObject* canvas,
              eng::Camera* miniMapCamera) {
    using namespace ui_kit;
    GameSetup& s = *setup;

    // The in-play HUD, shown and hidden as one group; the play button shows it.
    eng::GameObject* hudGroup = group(world, canvas, {.name = "GamePlayObjects1", .shown = false});
    s.GamePlayObjects = {hudGroup};
    panel(world, hudGroup,
          {.name = "cashPanel",
           .anchor = kTopLeft,
           .position = {16.0f, -16.0f},
           .size = {220.0f, 56.0f}});
    s.cashText = label(world, hudGroup,
                       {.name = "cashText",
                        .text = "0",
                        .anchor = kTopLeft,
                        .position = {28.0f, -16.0f},
                        .size = {200.0f, 56.0f},
                        .fontSize = 32.0f,
                        .align = eng::TextAlign::Left});
    eng::GameObject* timeBar = &panel(world, hudGroup,
                                      {.name = "timeBar",
                                       .anchor = kTop,
                                       .position = {0.0f, -16.0f},
                                       .size = {240.0f, 56.0f}})
                                    ->gameObject();
    s.timeBar = timeBar;
    s.timeText =
        label(world, timeBar,
              {.name = "timeText", .text = "000/000", .size = {240.0f, 56.0f}, .fontSize = 34.0f});
    panel(world, hudGroup,
          {.name = "targetPanel",
           .anchor = kTopRight,
           .position = {-120.0f, -16.0f},
           .size = {200.0f, 56.0f}});
    s.targetText = label(world, hudGroup,
                         {.name = "targetText",
                          .text = "0",
                          .anchor = kTopRight,
                          .position = {-130.0f, -16.0f},
                          .size = {180.0f, 56.0f},
                          .fontSize = 32.0f});
    s.pauseButton = &button(world, hudGroup,
                            {.name = "Pause",
                             .text = "II",
                             .anchor = kTopRight,
                             .position = {-16.0f, -16.0f},
                             .size = {88.0f, 56.0f},
                             .action = call(setup, &GameSetup::Pause)})
                         ->gameObject();
    // The mini-map under the targets: what the camera above the robot sees, with markers for
    // the player's forms and the enemies.
    ui_kit::miniMap(world, hudGroup, {.position = {-16.0f, -84.0f}, .camera = miniMapCamera});
    buildReticle(world, hudGroup);

    // One control set per form, shown by the form in play (FormControls.h fills them).
    s.robotControls = group(world, canvas, {.name = "robotControls", .shown = false});
    s.bikeControls = group(world, canvas, {.name = "bikeControls", .shown = false});
    s.carControls = group(world, canvas, {.name = "carControls", .shown = false});
    s.heliControls = group(world, canvas, {.name = "heliControls", .shown = false});

    s.swipeSprite = &label(world, canvas,
                           {.name = "swipeSprite",
                            .text = "Walk with the stick or the arrow keys; 1, 2, 3 transform",
                            .anchor = kTop,
                            .position = {0.0f, -96.0f},
                            .size = {800.0f, 48.0f},
                            .fontSize = 30.0f,
                            .shown = false})
                         ->gameObject();
}

// Next (after a level won), Restart and Main menu in a row along the bottom of a dialog.
void leaveButtons(eng::World& world, GameSetup* setup, const ui_kit::Dialog& dialog,
                  bool withNext) {
    struct Leave {
        const char* name;
        const char* text;
        void (GameSetup::*operation)();
    };
    std::vector<Leave> row = {{"btn_restart", "Restart", &GameSetup::btn_restart},
                              {"btn_main", "Main menu", &GameSetup::btn_main}};
    if (withNext) {
        row.insert(row.begin(), {"btn_next", "Next", &GameSetup::btn_next});
    }
    const int count = static_cast<int>(row.size());
    for (int k = 0; k < count; ++k) {
        const Leave& b = row[static_cast<std::size_t>(k)];
        ui_kit::button(world, dialog.panel,
                       {.name = b.name,
                        .text = b.text,
                        .anchor = ui_kit::kBottom,
                        .position = {ui_kit::spread(k, count, 240.0f), 40.0f},
                        .action = ui_kit::call(setup, b.operation)});
    }
}

// The dialogs' panels that the share buttons join.
struct SharePanels {
    eng::GameObject* success = nullptr;
    eng::GameObject* pause = nullptr;
};

SharePanels buildDialogs(eng::World& world, GameSetup* setup, eng::GameObject* canvas) {
    using namespace ui_kit;
    GameSetup& s = *setup;

    const Dialog statement =
        dialog(world, canvas, {.name = "missionStatementDialogue", .shown = false});
    s.levelNoText = label(world, statement.panel,
                          {.name = "levelNoText",
                           .anchor = kTop,
                           .position = {0.0f, -30.0f},
                           .size = {560.0f, 60.0f},
                           .fontSize = 44.0f});
    s.missionStatement = label(world, statement.panel,
                               {.name = "missionStatement",
                                .position = {0.0f, 20.0f},
                                .size = {560.0f, 120.0f},
                                .fontSize = 34.0f});
    button(world, statement.panel,
           {.name = "btn_Play",
            .text = "Play",
            .anchor = kBottom,
            .position = {0.0f, 40.0f},
            .action = call(setup, &GameSetup::btn_Play)});
    s.missionStatementDialogue = statement.backdrop;

    const Dialog pause = dialog(
        world, canvas,
        {.name = "pauseDialogue", .text = "Paused", .size = {760.0f, 400.0f}, .shown = false});
    button(world, pause.panel,
           {.name = "Resume",
            .text = "Resume",
            .position = {-130.0f, 30.0f},
            .action = call(setup, &GameSetup::Resume)});
    button(world, pause.panel,
           {.name = "HowToPlay",
            .text = "How to play",
            .position = {130.0f, 30.0f},
            .action = call(setup, &GameSetup::HowToPlay)});
    leaveButtons(world, setup, pause, false);
    s.pauseDialogue = pause.backdrop;

    const Dialog howTo = dialog(
        world, canvas,
        {.name = "howToPlay", .text = "How to play", .size = {760.0f, 440.0f}, .shown = false});
    label(world, howTo.panel,
          {.name = "howToPlayText",
           .text = "Walk with the left stick or the arrow keys. Bike, Car and Heli\n"
                   "(or 1, 2, 3) transform the robot; any of them turns it back.\n"
                   "Drive with the arrow keys; the helicopter climbs and turns on\n"
                   "the right stick (W, X, A, D). Destroy every enemy robot.",
           .position = {0.0f, 30.0f},
           .size = {700.0f, 160.0f}});
    button(world, howTo.panel,
           {.name = "Resume",
            .text = "Back",
            .anchor = kBottom,
            .position = {0.0f, 40.0f},
            .action = call(setup, &GameSetup::Resume)});
    s.howToPlay = howTo.backdrop;

    const Dialog success = dialog(world, canvas,
                                  {.name = "successDialogue",
                                   .text = "Level completed",
                                   .size = {760.0f, 400.0f},
                                   .shown = false});
    leaveButtons(world, setup, success, true);
    s.successDialogue = success.backdrop;

    const Dialog timeUp =
        dialog(world, canvas, {.name = "timeUpDialogue", .text = "Time up", .shown = false});
    leaveButtons(world, setup, timeUp, false);
    s.timeUpDialogue = timeUp.backdrop;

    const Dialog gameOver =
        dialog(world, canvas, {.name = "gameOverDialogue", .text = "Game over", .shown = false});
    leaveButtons(world, setup, gameOver, false);
    s.gameOverDialogue = gameOver.backdrop;

    const Dialog crash =
        dialog(world, canvas, {.name = "crashDialogue", .text = "Crashed", .shown = false});
    leaveButtons(world, setup, crash, false);
    s.crashDialogue = crash.backdrop;
    return {.success = success.panel, .pause = pause.panel};
}

} // namespace

void buildLevelScene(eng::World& world) {
    const CityLayout city = CityLayout::generate(kCitySeed, 7);
    buildCityScene(world, city);

    eng::GameObject* camera = world.createObject("MainCamera");
    camera->setTag("MainCamera");
    auto* view = camera->addComponent<eng::Camera>();
    view->usedForPicking = true;
    view->farClip = 600.0f;
    // The chase camera stays on the player's side of walls unless the setting
    // "chaseCameraThroughWalls" is "1".
    auto* chase = camera->addComponent<CameraFollow>();
    chase->stayOutOfWalls = world.services().settings.get("chaseCameraThroughWalls") != "1";
    // Over the robot's shoulder unless the player switched "ShoulderCamera" off.
    chase->shoulderOffset =
        player_settings::shoulderCamera(world.store()) ? CameraFollow::kShoulderOffset : 0.0f;
    camera->addComponent<eng::SoundPlayer>();
    auto* counter = camera->addComponent<GamePlay>();
    auto* setup = camera->addComponent<GameSetup>();
    setup->gamePlay = counter;
    setup->maxTime = kLevelTime;
    setup->isTimeCount = true;

    for (int k = 0; k < 5; ++k) {
        const Spawn& at = kSpawns[k];
        eng::GameObject* spawn = world.createObject("PlayerSpawnPoints" + std::to_string(k + 1));
        spawn->transform().setPosition(city.crossing(at.i, at.j));
        spawn->transform().setEulerAngles({0.0f, at.heading, 0.0f});
        setup->PlayerSpawnPoints.push_back(spawn);
    }

    // The enemies wait up the street ahead of the spawn points.
    for (int k = 0; k < 5; ++k) {
        eng::GameObject* enemy = robot(world, "enemyRobots" + std::to_string(k + 1), "EnemyRobot",
                                       enemyRobotLook(), BehaviourAction::enemy);
        const Spawn& at = kSpawns[k];
        const Vec3 ahead = city.crossing(at.i, at.j) +
                           eng::fromEuler({0.0f, at.heading, 0.0f}) * Vec3(0.0f, 0.0f, 25.0f);
        enemy->transform().setPosition(ahead);
        enemy->transform().setEulerAngles({0.0f, at.heading + 180.0f, 0.0f});
        auto* body = enemy->addComponent<eng::CapsuleCollider>();
        body->setHeight(kRobotHeight);
        body->setRadius(0.5f);
        body->setCenter({0.0f, kRobotHeight * 0.5f, 0.0f});
        enemy->addComponent<eng::NavMeshAgent>(); // its speed is the mission's (LevelEnemies)
        robot_rig::addAnimation(*enemy);
        enemy->addComponent<eng::MiniMapMarker>();
        enemy->setActive(false);
        setup->enemyRobots.push_back(enemy);
    }

    // The robot chosen on the robot screen and its vehicles.
    const PlayerForms forms = buildPlayerForms(world, *camera, *setup);

    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    buildHud(world, setup, canvas, forms.miniMapCamera);
    buildLevelHitFeedback(world, *setup);
    eng::Joystick* robotStick = buildFormControls(world, *setup, forms);
    const SharePanels panels = buildDialogs(world, setup, canvas);
    addLevelShareButtons(world, *camera, *setup, *panels.success, *panels.pause);
    buildLevelCombat(world, *setup, forms, robotStick, city);
    buildLevelEnemies(world, *setup);
}
