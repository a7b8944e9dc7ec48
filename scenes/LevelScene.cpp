#include "scenes/LevelScene.h"

#include "level/GamePlay.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/anim/RobotRig.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMapMarker.h"
#include "player/FollowCamera.h"
#include "player/RobotWalker.h"
#include "scenes/CityScene.h"
#include "scenes/RobotModel.h"
#include "scenes/UiKit.h"

#include <string>

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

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
                       const RobotColors& colors, BehaviourAction side) {
    eng::GameObject* object = world.createObject(name);
    object->setTag(tag);
    buildRobotModel(world, *object, colors);
    auto* health = object->addComponent<HealthManager>();
    health->behaviour = side;
    return object;
}

// The smoke that rises from a form whose health is low.
eng::ObjectRef smoke(eng::World& world, eng::GameObject* robotObject) {
    eng::GameObject* object = world.createObject("smokeParticles", robotObject);
    object->transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    object->addComponent<eng::ParticleEmitter>()->settings =
        eng::particleSettings(eng::ParticlePreset::Smoke);
    object->setActive(false);
    return object;
}

struct Hud {
    GameSetup* setup;
    eng::GameObject* canvas;
    eng::Image* healthBar;
    eng::Joystick* leftStick;
};

void buildHud(eng::World& world, Hud& hud) {
    GameSetup& s = *hud.setup;
    eng::GameObject* canvas = hud.canvas;

    // The in-play HUD, shown and hidden as one group.
    eng::GameObject* group =
        &ui_kit::fullPanel(world, canvas, "GamePlayObjects1", Vec4(0.0f))->gameObject();
    group->getComponent<eng::Image>()->receivesPointer = false;
    group->setActive(false); // the play button shows it
    s.GamePlayObjects = {group};
    ui_kit::panel(world, group, "cashPanel", {0.0f, 1.0f}, {16.0f, -16.0f}, {220.0f, 56.0f});
    s.cashText = ui_kit::label(world, group, "cashText", "0", {0.0f, 1.0f}, {28.0f, -16.0f},
                               {200.0f, 56.0f}, 32.0f, eng::TextAlign::Left);
    eng::Image* timeBar =
        ui_kit::panel(world, group, "timeBar", {0.5f, 1.0f}, {0.0f, -16.0f}, {240.0f, 56.0f});
    s.timeBar = &timeBar->gameObject();
    s.timeText = ui_kit::label(world, &timeBar->gameObject(), "timeText", "000/000", {0.5f, 0.5f},
                               {0.0f, 0.0f}, {240.0f, 56.0f}, 34.0f);
    ui_kit::panel(world, group, "targetPanel", {1.0f, 1.0f}, {-120.0f, -16.0f}, {200.0f, 56.0f});
    s.targetText = ui_kit::label(world, group, "targetText", "0", {1.0f, 1.0f}, {-130.0f, -16.0f},
                                 {180.0f, 56.0f}, 32.0f);
    eng::Button* pause = ui_kit::button(world, group, "Pause", "II", {1.0f, 1.0f}, {-16.0f, -16.0f},
                                        [&s] { s.Pause(); }, {88.0f, 56.0f});
    s.pauseButton = &pause->gameObject();
    ui_kit::panel(world, group, "healthFrame", {0.0f, 1.0f}, {16.0f, -84.0f}, {260.0f, 22.0f},
                  {0.1f, 0.1f, 0.1f, 0.8f});
    hud.healthBar = ui_kit::panel(world, group, "healthProgress", {0.0f, 1.0f}, {19.0f, -87.0f},
                                  {254.0f, 16.0f}, {0.2f, 0.85f, 0.3f, 1.0f});

    // One control set per form; only the robot's exists so far.
    auto controls = [&](const char* name) {
        eng::Image* set = ui_kit::fullPanel(world, canvas, name, Vec4(0.0f));
        set->receivesPointer = false;
        set->gameObject().setActive(false);
        return &set->gameObject();
    };
    eng::GameObject* robotControls = controls("robotControls");
    s.robotControls = robotControls;
    s.bikeControls = controls("bikeControls");
    s.carControls = controls("carControls");
    s.heliControls = controls("heliControls");
    eng::GameObject* stickObject = world.createObject("LeftJoyStick", robotControls);
    auto* stick = stickObject->addComponent<eng::Joystick>();
    stick->place({0.0f, 0.0f}, {40.0f, 40.0f}, {220.0f, 220.0f});
    stick->pivot = {0.0f, 0.0f};
    stick->joystickName = "LeftJoyStick";
    stick->keys = eng::JoystickKeys::Arrows;
    hud.leftStick = stick;

    s.swipeSprite = &ui_kit::label(world, canvas, "swipeSprite",
                                   "Drag the stick (or use the arrow keys) to walk", {0.5f, 1.0f},
                                   {0.0f, -96.0f}, {800.0f, 48.0f}, 30.0f)
                         ->gameObject();
    s.swipeSprite->setActive(false);
}

void buildDialogs(eng::World& world, GameSetup& s, eng::GameObject* canvas) {
    auto leaveButtons = [&](eng::GameObject* box, bool next) {
        float x = next ? -240.0f : -120.0f;
        if (next) {
            ui_kit::button(world, box, "btn_next", "Next", {0.5f, 0.0f}, {x, 40.0f},
                           [&s] { s.btn_next(); });
            x += 240.0f;
        }
        ui_kit::button(world, box, "btn_restart", "Restart", {0.5f, 0.0f}, {x, 40.0f},
                       [&s] { s.btn_restart(); });
        ui_kit::button(world, box, "btn_main", "Main menu", {0.5f, 0.0f}, {x + 240.0f, 40.0f},
                       [&s] { s.btn_main(); });
    };
    auto hidden = [](eng::GameObject* box) {
        eng::GameObject* backdrop = box->parent();
        backdrop->setActive(false);
        return backdrop;
    };

    eng::GameObject* statement = ui_kit::dialog(world, canvas, "missionStatementDialogue", "");
    s.levelNoText = ui_kit::label(world, statement, "levelNoText", "", {0.5f, 1.0f}, {0.0f, -30.0f},
                                  {560.0f, 60.0f}, 44.0f);
    s.missionStatement = ui_kit::label(world, statement, "missionStatement", "", {0.5f, 0.5f},
                                       {0.0f, 20.0f}, {560.0f, 120.0f}, 34.0f);
    ui_kit::button(world, statement, "btn_Play", "Play", {0.5f, 0.0f}, {0.0f, 40.0f},
                   [&s] { s.btn_Play(); });
    s.missionStatementDialogue = hidden(statement);

    eng::GameObject* pause =
        ui_kit::dialog(world, canvas, "pauseDialogue", "Paused", {760.0f, 400.0f});
    ui_kit::button(world, pause, "Resume", "Resume", {0.5f, 0.5f}, {-130.0f, 30.0f},
                   [&s] { s.Resume(); });
    ui_kit::button(world, pause, "HowToPlay", "How to play", {0.5f, 0.5f}, {130.0f, 30.0f},
                   [&s] { s.HowToPlay(); });
    leaveButtons(pause, false);
    s.pauseDialogue = hidden(pause);

    eng::GameObject* howTo =
        ui_kit::dialog(world, canvas, "howToPlay", "How to play", {760.0f, 440.0f});
    ui_kit::label(world, howTo, "howToPlayText",
                  "Walk with the left stick or the arrow keys.\n"
                  "Destroy every enemy robot before the clock runs out.",
                  {0.5f, 0.5f}, {0.0f, 30.0f}, {700.0f, 160.0f}, 28.0f);
    ui_kit::button(world, howTo, "Resume", "Back", {0.5f, 0.0f}, {0.0f, 40.0f},
                   [&s] { s.Resume(); });
    s.howToPlay = hidden(howTo);

    eng::GameObject* success =
        ui_kit::dialog(world, canvas, "successDialogue", "Level completed", {760.0f, 400.0f});
    leaveButtons(success, true);
    s.successDialogue = hidden(success);

    eng::GameObject* timeUp = ui_kit::dialog(world, canvas, "timeUpDialogue", "Time up");
    leaveButtons(timeUp, false);
    s.timeUpDialogue = hidden(timeUp);

    eng::GameObject* gameOver = ui_kit::dialog(world, canvas, "gameOverDialogue", "Game over");
    leaveButtons(gameOver, false);
    s.gameOverDialogue = hidden(gameOver);

    eng::GameObject* crash = ui_kit::dialog(world, canvas, "crashDialogue", "Crashed");
    leaveButtons(crash, false);
    s.crashDialogue = hidden(crash);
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
    camera->addComponent<FollowCamera>();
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

    // The enemies wait up the street ahead of the spawn points; their behaviour comes later.
    const RobotColors enemyColors{
        {0.7f, 0.12f, 0.1f, 1.0f}, {0.25f, 0.25f, 0.28f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f}};
    for (int k = 0; k < 5; ++k) {
        eng::GameObject* enemy = robot(world, "enemyRobots" + std::to_string(k + 1), "EnemyRobot",
                                       enemyColors, BehaviourAction::enemy);
        const Spawn& at = kSpawns[k];
        const Vec3 ahead = city.crossing(at.i, at.j) +
                           eng::fromEuler({0.0f, at.heading, 0.0f}) * Vec3(0.0f, 0.0f, 25.0f);
        enemy->transform().setPosition(ahead);
        enemy->transform().setEulerAngles({0.0f, at.heading + 180.0f, 0.0f});
        auto* body = enemy->addComponent<eng::CapsuleCollider>();
        body->setHeight(kRobotHeight);
        body->setRadius(0.5f);
        body->setCenter({0.0f, kRobotHeight * 0.5f, 0.0f});
        enemy->addComponent<eng::NavMeshAgent>()->speed = 3.0f;
        eng::robot_rig::addAnimation(*enemy);
        enemy->addComponent<eng::MiniMapMarker>();
        enemy->setActive(false);
        setup->enemyRobots.push_back(enemy);
    }

    eng::GameObject* player =
        robot(world, "PlayerRobot", "Player", RobotColors{}, BehaviourAction::player);
    auto* feet = player->addComponent<eng::CharacterController>();
    feet->setRadius(0.5f);
    feet->setHeight(kRobotHeight);
    feet->setCenter({0.0f, kRobotHeight * 0.5f, 0.0f});
    eng::robot_rig::addAnimator(*player);
    auto* walker = player->addComponent<RobotWalker>();
    walker->viewCamera = camera;
    setup->player = player;

    Hud hud{setup, ui_kit::canvas(world, "Canvas"), nullptr, nullptr};
    buildHud(world, hud);
    buildDialogs(world, *setup, hud.canvas);
    auto* health = player->getComponent<HealthManager>();
    health->healthProgress = hud.healthBar;
    health->smokeParticles = smoke(world, player);
    walker->joystick = hud.leftStick;
}
