/*
 * Assembles a whole level in the order its parts depend on each other: the city, the camera object
 * with the level's controller, spawn points and enemies, the player's forms, then the interface,
 * and at the end the combat and the enemies' behaviour. `GameSetup` is the hub. The builders store
 * their objects and texts in it, the buttons call its methods, and later builders read back what
 * earlier ones stored. The HUD and dialogs are created hidden and the enemies inactive, so
 * building the scene only prepares the play and leaves the controller to start it.
 */
#include "scenes/LevelScene.h"

#include "core/PlayerSettings.h"
#include "core/SharedState.h"
#include "level/GamePlay.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "level/LevelBriefing.h"
#include "level/LevelSummary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/MiniMapMarker.h"
#include "player/CameraFollow.h"
#include "player/MiniMapCameraFollow.h"
#include "player/Reticle.h"
#include "scenes/CityScene.h"
#include "scenes/FormControls.h"
#include "scenes/HudCaptions.h"
#include "scenes/LevelCombat.h"
#include "scenes/LevelEnemies.h"
#include "scenes/LevelHitFeedback.h"
#include "scenes/LevelShareButtons.h"
#include "scenes/PlayerForms.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "scenes/robot/RobotModel.h"
#include "scenes/robot/RobotRig.h"

#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;

// One fixed seed for all levels, since the spawn points below are given as crossings of the grid
// it is used to lay out.
constexpr std::uint32_t kCitySeed = 20261222;
constexpr float kLevelTime = 150.0f; // the clock before any level was completed in a run

// Crossings of the street grid where each level of a mission starts, and the heading there.
struct Spawn {
    // `i` and `j` are grid indices for `CityLayout::crossing`, not world units. `heading` is a
    // turn about the vertical axis in degrees, with 0 looking along +z.
    int i, j;
    float heading;
};
// Each entry places both a spawn point and the enemy of the same index, so changing one moves the
// two together. The loops in `buildLevelScene` count to 5 by hand and must follow the length of
// this table.
constexpr Spawn kSpawns[5] = {
    {3, 3, 0.0f}, {1, 5, 90.0f}, {5, 1, 270.0f}, {6, 6, 180.0f}, {2, 2, 45.0f}};

// Makes the model, the tag and the health; place, collider, agent and animation are left to the
// caller. The `HealthManager` added here is the one `buildLevelEnemies` looks up later to set the
// mission's health, and without it an enemy would get no damage smoke either. The gun is
// `kEnemyGun` whatever the tag or side.
eng::GameObject* robot(eng::World& world, const std::string& name, const std::string& tag,
                       const RobotLook& look, BehaviourAction side) {
    eng::GameObject* object = world.createObject(name);
    object->setTag(tag);
    buildRobotModel(world, *object, look, kEnemyGun);
    auto* health = object->addComponent<HealthManager>();
    health->behaviour = side;
    return object;
}

// The reticle: a ring of four ticks round a dot, dark-edged so it reads on sky and on walls,
// placed every frame where the shown form's next volley goes.
void buildReticle(eng::World& world, eng::GameObject* hudGroup) {
    using namespace ui_kit;
    // The frame is a transparent holder: its children draw the ticks, and moving it moves them
    // all. The lower left anchor and the centre pivot make its position the screen point aimed at.
    // `buildLevelHitFeedback` finds it by the name "reticle" and hangs the hit marker on it.
    eng::Image* frame = panel(world, hudGroup,
                              {.name = "reticle",
                               .anchor = kBottomLeft,
                               .size = {44.0f, 44.0f},
                               .color = kClear,
                               .takesPointer = false});
    frame->pivot = kCentre;
    // The component sits on the HUD group and not on the frame it moves, so hiding the frame would
    // not switch the component off with it.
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
        // The shadow is 3 larger in both directions, so a 4 by 14 tick gets one of 7 by 17, which
        // leaves a rim of 1.5 if the two share a centre. It is made before its tick so that the
        // tick comes later among the frame's children.
        panel(world, &frame->gameObject(),
              {.name = std::string(t.name) + "Shadow",
               .anchor = t.anchor,
               .size = t.size + Vec2(3.0f),
               .color = shadow,
               .takesPointer = false});
        // Only the bright marks are handed over, in the order of the table. The shadows stay out
        // of the list, so recolouring the marks leaves the dark edge alone.
        reticle->marks.emplace_back(panel(world, &frame->gameObject(),
                                          {.name = t.name,
                                           .anchor = t.anchor,
                                           .size = t.size,
                                           .color = reticle->freeColor,
                                           .takesPointer = false}));
    }
}

// Fills the set-up's references to everything it writes or switches during play. It has to run
// before `buildLevelHitFeedback`, which needs the HUD group and the reticle, and before
// `buildFormControls`, which needs the control groups.
void buildHud(eng::World& world, GameSetup* setup, eng::GameObject* canvas,
              eng::Camera* miniMapCamera, eng::MapPicture* cityMap) {
    using namespace ui_kit;
    GameSetup& s = *setup;

    // The in-play HUD, shown and hidden as one group; the play button shows it. Every number
    // has its icon and its caption.
    eng::GameObject* hudGroup = group(world, canvas, {.name = "GamePlayObjects1", .shown = false});
    // The group must be the first entry, as `buildLevelHitFeedback` takes the front of this list
    // for its parent.
    s.GamePlayObjects = {hudGroup};
    eng::GameObject* cashPanel = &panel(world, hudGroup,
                                        {.name = "cashPanel",
                                         .anchor = kTopLeft,
                                         .position = {16.0f, -16.0f},
                                         .size = {240.0f, 56.0f}})
                                      ->gameObject();
    hud_captions::iconSlot(world, cashPanel, "cashIcon", "icon/cash", {1.0f, 0.84f, 0.3f, 1.0f});
    hud_captions::caption(world, cashPanel, "cashCaption", "Cash", 70.0f);
    s.cashText = label(world, cashPanel,
                       {.name = "cashText",
                        .text = "0",
                        .anchor = kLeft,
                        .position = {124.0f, 0.0f},
                        .size = {110.0f, 56.0f},
                        .fontSize = 32.0f,
                        .align = eng::TextAlign::Left});
    eng::GameObject* timeBar = &panel(world, hudGroup,
                                      {.name = "timeBar",
                                       .anchor = kTop,
                                       .position = {0.0f, -16.0f},
                                       .size = {290.0f, 56.0f}})
                                    ->gameObject();
    s.timeBar = timeBar;
    hud_captions::iconSlot(world, timeBar, "clockIcon", "icon/clock");
    hud_captions::caption(world, timeBar, "timeCaption", "Time", 70.0f);
    s.timeText = label(world, timeBar,
                       {.name = "timeText",
                        .text = "000/000",
                        .anchor = kLeft,
                        .position = {124.0f, 0.0f},
                        .size = {160.0f, 56.0f},
                        .fontSize = 34.0f,
                        .align = eng::TextAlign::Left});
    // The 120 from the right leaves room for the pause button: that one starts 16 from the edge
    // and is 88 wide, so it ends at 104, and a gap of 16 remains.
    eng::GameObject* targetPanel = &panel(world, hudGroup,
                                          {.name = "targetPanel",
                                           .anchor = kTopRight,
                                           .position = {-120.0f, -16.0f},
                                           .size = {250.0f, 56.0f}})
                                        ->gameObject();
    hud_captions::iconSlot(world, targetPanel, "targetIcon", "icon/target",
                           {1.0f, 0.45f, 0.35f, 1.0f});
    hud_captions::caption(world, targetPanel, "targetCaption", "Targets left", 140.0f);
    s.targetText = label(world, targetPanel,
                         {.name = "targetText",
                          .text = "0",
                          .anchor = kLeft,
                          .position = {194.0f, 0.0f},
                          .size = {50.0f, 56.0f},
                          .fontSize = 32.0f,
                          .align = eng::TextAlign::Left});
    eng::Button* pause = button(world, hudGroup,
                                {.name = "Pause",
                                 .text = hud_captions::withKey(world, "II", "Esc"),
                                 .anchor = kTopRight,
                                 .position = {-16.0f, -16.0f},
                                 .size = {88.0f, 56.0f},
                                 .fontSize = 24.0f,
                                 .seeThrough = true,
                                 .action = call(setup, &GameSetup::Pause)});
    hud_captions::lightWithKey(*pause, eng::Key::Escape);
    s.pauseButton = &pause->gameObject();
    // The mini-map under the targets: the city under the camera above the robot, with markers
    // for the player's forms and the enemies.
    ui_kit::miniMap(world, hudGroup,
                    {.position = {-16.0f, -84.0f}, .camera = miniMapCamera, .picture = cityMap});
    buildReticle(world, hudGroup);

    // One control set per form, shown by the form in play (FormControls.h fills them).
    s.robotControls = group(world, canvas, {.name = "robotControls", .shown = false});
    s.bikeControls = group(world, canvas, {.name = "bikeControls", .shown = false});
    s.carControls = group(world, canvas, {.name = "carControls", .shown = false});
    s.heliControls = group(world, canvas, {.name = "heliControls", .shown = false});

    s.swipeSprite = &label(world, canvas,
                           {.name = "swipeSprite",
                            .text = "Walk with the stick or the arrow keys, fire with S; 1, 2, "
                                    "3 transform",
                            .anchor = kTop,
                            .position = {0.0f, -140.0f}, // clear of the health bar
                            .size = {900.0f, 48.0f},
                            .fontSize = 30.0f,
                            .shown = false})
                         ->gameObject();
}

// Next (after a level won), Restart and Main menu in a row along the bottom of a dialog.
void leaveButtons(eng::World& world, GameSetup* setup, const ui_kit::Dialog& dialog,
                  bool withNext) {
    // The member pointer lets one loop bind a different `GameSetup` method to each button.
    struct Leave {
        const char* name;
        const char* text;
        void (GameSetup::*operation)();
    };
    std::vector<Leave> row = {{"btn_restart", "Restart", &GameSetup::btn_restart},
                              {"btn_main", "Main menu", &GameSetup::btn_main}};
    if (withNext) {
        // Put in front, so that Next is the first button made and leads the row; the others keep
        // their order behind it.
        row.insert(row.begin(), {"btn_next", "Next", &GameSetup::btn_next});
    }
    const int count = static_cast<int>(row.size());
    for (int k = 0; k < count; ++k) {
        const Leave& b = row[static_cast<std::size_t>(k)];
        // The offset comes from the index and the length of the row, so rows of two and of three
        // buttons share this code, with 240 as the step.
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
    // Both point to the inner panels, where buttons belong, and not to the backdrops that the
    // set-up switches.
    eng::GameObject* success = nullptr;
    eng::GameObject* pause = nullptr;
};

// Every dialog comes as a panel and a backdrop. Texts and buttons go on the panel, while
// `GameSetup` is given the backdrop, so that switching it takes the whole dialog along.
SharePanels buildDialogs(eng::World& world, GameSetup* setup, eng::GameObject* canvas) {
    using namespace ui_kit;
    GameSetup& s = *setup;

    // The briefing: the title and the mission statement as the controller writes them, each
    // with its English line under it, then the targets and the time limit.
    const Dialog statement =
        dialog(world, canvas,
               {.name = "missionStatementDialogue", .size = {640.0f, 480.0f}, .shown = false});
    s.levelNoText = label(world, statement.panel,
                          {.name = "levelNoText",
                           .anchor = kTop,
                           .position = {0.0f, -24.0f},
                           .size = {560.0f, 60.0f},
                           .fontSize = 44.0f});
    // The component goes on the set-up's own object, and the set-up keeps a pointer to it. The
    // title and the statement are texts of the set-up itself; the English lines, the targets and
    // the time limit belong to this component.
    LevelBriefing& lines = *s.gameObject().addComponent<LevelBriefing>();
    s.briefing = &lines;
    const eng::Vec4 english{0.75f, 0.85f, 0.95f, 1.0f};
    lines.titleEnglish = label(world, statement.panel,
                               {.name = "levelNoTextEnglish",
                                .anchor = kTop,
                                .position = {0.0f, -82.0f},
                                .size = {560.0f, 36.0f},
                                .fontSize = 26.0f,
                                .color = english});
    s.missionStatement = label(world, statement.panel,
                               {.name = "missionStatement",
                                .anchor = kTop,
                                .position = {0.0f, -128.0f},
                                .size = {600.0f, 56.0f},
                                .fontSize = 34.0f});
    lines.statementEnglish = label(world, statement.panel,
                                   {.name = "missionStatementEnglish",
                                    .anchor = kTop,
                                    .position = {0.0f, -182.0f},
                                    .size = {560.0f, 36.0f},
                                    .fontSize = 26.0f,
                                    .color = english});
    lines.targetsText = label(world, statement.panel,
                              {.name = "briefingTargetsText",
                               .anchor = kTop,
                               .position = {0.0f, -240.0f},
                               .size = {560.0f, 40.0f},
                               .fontSize = 30.0f});
    lines.timeLimitText = label(world, statement.panel,
                                {.name = "briefingTimeLimitText",
                                 .anchor = kTop,
                                 .position = {0.0f, -284.0f},
                                 .size = {560.0f, 40.0f},
                                 .fontSize = 30.0f});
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
    // No Next here, as the level is not won yet; the three failure dialogs leave it out for the
    // same reason.
    leaveButtons(world, setup, pause, false);
    s.pauseDialogue = pause.backdrop;

    const Dialog howTo = dialog(
        world, canvas,
        {.name = "howToPlay", .text = "How to play", .size = {760.0f, 440.0f}, .shown = false});
    label(world, howTo.panel,
          {.name = "howToPlayText",
           .text = how_to_play::kText,
           .position = {0.0f, 20.0f},
           .size = how_to_play::kBox,
           .fontSize = how_to_play::kFontSize});
    // Back calls the same `Resume` as the button of the pause dialog, and both objects carry that
    // name. A change to `GameSetup::Resume` therefore affects both dialogs, and a search by name
    // cannot tell the buttons apart.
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
                                   .size = {760.0f, 480.0f},
                                   .shown = false});
    LevelSummary& figures = *s.gameObject().addComponent<LevelSummary>();
    s.summary = &figures;
    // Pointers to the component's fields, so that the loop below can fill them in turn. This list
    // and the names after it are matched by index and must keep the same order and length.
    eng::Ref<eng::Text>* const summaryLines[] = {&figures.cashEarnedText, &figures.timeTakenText,
                                                 &figures.healthLeftText, &figures.bestTimeText};
    const char* const summaryNames[] = {"cashEarnedText", "timeTakenText", "healthLeftText",
                                        "bestTimeText"};
    // The rows go down in steps of 40 from 130, so the four lines stand at 130, 90, 50 and 10
    // above the panel's middle.
    for (int k = 0; k < 4; ++k) {
        *summaryLines[k] = label(world, success.panel,
                                 {.name = summaryNames[k],
                                  .position = {0.0f, 130.0f - 40.0f * static_cast<float>(k)},
                                  .size = {600.0f, 40.0f},
                                  .fontSize = 28.0f});
    }
    leaveButtons(world, setup, success, true);
    s.successDialogue = success.backdrop;

    // Each way of failing says why.
    struct Failure {
        // `name` is also the stem of the reason text's name, and `dialogue` says which field of
        // the set-up receives the backdrop. A new way to fail needs a row in the table and a field
        // in `GameSetup`.
        const char* name;
        const char* title;
        const char* why;
        eng::ObjectRef GameSetup::*dialogue;
    };
    const Failure failures[] = {
        {"timeUpDialogue", "Time up", "The clock ran out before every enemy robot was destroyed.",
         &GameSetup::timeUpDialogue},
        {"gameOverDialogue", "Game over", "Your robot was destroyed.",
         &GameSetup::gameOverDialogue},
        {"crashDialogue", "Crashed", "You crashed.", &GameSetup::crashDialogue}};
    std::vector<Dialog> failed;
    for (const Failure& f : failures) {
        const Dialog d = dialog(world, canvas, {.name = f.name, .text = f.title, .shown = false});
        label(world, d.panel,
              {.name = std::string(f.name) + "Reason",
               .text = f.why,
               .position = {0.0f, 30.0f},
               .size = {560.0f, 100.0f},
               .fontSize = 28.0f});
        leaveButtons(world, setup, d, false);
        // The set-up gets the backdrop through the member pointer, while the whole `Dialog` is
        // kept in `failed` because the focus step below needs it again.
        s.*f.dialogue = d.backdrop;
        failed.push_back(d);
    }

    // Every dialog by keys and pad, opening on its first button. None has a back for B: the
    // pad's B is the Escape key, whose rules the level controller keeps.
    for (const Dialog* d : {&statement, &pause, &howTo, &success}) {
        // This comes after the loops above because a dialog's own buttons have to exist before one
        // can take the focus. The share buttons join the success and pause panels later, behind
        // the ones made here.
        screen_parts::dialogFocus(world, *d);
    }
    for (const Dialog& d : failed) {
        screen_parts::dialogFocus(world, d);
    }
    return {.success = success.panel, .pause = pause.panel};
}

// The streets and buildings seen from above, drawn once at load: what the mini-map shows
// under its camera (which draws nothing itself), at about the sharpness its own 256-pixel
// picture had.
eng::MapPicture* buildCityMap(eng::GameObject& cityObject, const CityLayout& city,
                              const eng::Camera& miniMapCamera, float seenFrom) {
    // The map goes on the city's own object and is handed to the mini-map through `buildHud`.
    auto* map = cityObject.addComponent<eng::MapPicture>();
    map->targetTexture = "cityMap";
    map->size = 768;
    // For a city 200 across this gives 110, so the picture covers -110 to 110 both ways: 220 units
    // on 768 pixels, about 3.5 pixels a unit.
    const float half = city.extent() * 0.5f + 10.0f; // a rim of the camera's sky around it
    // The square is centred on the world's origin, so the picture only fits a city that is laid
    // out round it.
    map->areaMin = Vec2(-half);
    map->areaMax = Vec2(half);
    // The rim takes the mini-map camera's clear colour, read once here, so that camera has to be
    // set up before the map is made.
    map->clearColor = miniMapCamera.clearColor;
    map->seenFrom = seenFrom;
    return map;
}

} // namespace

void buildLevelScene(eng::World& world) {
    const CityLayout city = CityLayout::generate(kCitySeed, 7);
    // The campaign's story runs from day to dawn, one time of day a mission.
    eng::GameObject* cityObject =
        buildCityScene(world, city, dayTimeOfLevel(LevelSelectionShared::LevelSelect));

    // This one object carries the view, the chase, the sound, the hit counter and the level's
    // controller. Wherever another builder adds a component to `setup.gameObject()`, it lands
    // here.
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
    // Set at once, because `buildLevelHitFeedback` copies this pointer when it runs.
    setup->gamePlay = counter;
    setup->maxTime = kLevelTime;
    setup->isTimeCount = true;

    for (int k = 0; k < 5; ++k) {
        const Spawn& at = kSpawns[k];
        // The names count from 1 while the list counts from 0: "PlayerSpawnPoints1" is entry 0.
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
        // The heading turns a step of 25 along +z. Spawn 1 has heading 0, so its enemy stands 25
        // further along z than the crossing.
        const Vec3 ahead = city.crossing(at.i, at.j) +
                           eng::fromEuler({0.0f, at.heading, 0.0f}) * Vec3(0.0f, 0.0f, 25.0f);
        enemy->transform().setPosition(ahead);
        // Half a turn from the spawn's heading makes the enemy face the player's starting point.
        // For heading 270 the sum is 450, which is the same direction as 90.
        enemy->transform().setEulerAngles({0.0f, at.heading + 180.0f, 0.0f});
        auto* body = enemy->addComponent<eng::CapsuleCollider>();
        body->setHeight(kRobotHeight);
        body->setRadius(0.5f);
        // The capsule's centre is lifted by half its height so that it stands on the object's
        // origin, at the robot's feet, instead of reaching below the ground.
        body->setCenter({0.0f, kRobotHeight * 0.5f, 0.0f});
        enemy->addComponent<eng::NavMeshAgent>(); // its speed is the mission's (LevelEnemies)
        robot_rig::addAnimation(*enemy);
        enemy->addComponent<eng::MiniMapMarker>();
        // Inactive from the start, so an enemy takes no part until it is switched on, and the list
        // in the set-up is the way to reach it. The builders called later still add their parts to
        // it through that list.
        enemy->setActive(false);
        setup->enemyRobots.push_back(enemy);
    }

    // The robot chosen on the robot screen and its vehicles.
    const PlayerForms forms = buildPlayerForms(world, *camera, *setup);

    eng::GameObject* canvas = ui_kit::canvas(world, "Canvas");
    // The map needs the mini-map camera, which comes with the player's forms, so those are built
    // first. Its `MiniMapCameraFollow` is read without a check and must be on the camera's object;
    // its height is passed on as the height the city is seen from.
    eng::MapPicture* cityMap =
        buildCityMap(*cityObject, city, *forms.miniMapCamera,
                     forms.miniMapCamera->gameObject().getComponent<MiniMapCameraFollow>()->height);
    buildHud(world, setup, canvas, forms.miniMapCamera, cityMap);
    // Needs the enemies in the set-up's list as well as the HUD, as it makes one health bar for
    // each of them.
    buildLevelHitFeedback(world, *setup);
    // Fills the control groups made in `buildHud` and returns the robot's walking stick, which the
    // combat needs further down.
    eng::Joystick* robotStick = buildFormControls(world, *setup, forms);
    const SharePanels panels = buildDialogs(world, setup, canvas);
    addLevelShareButtons(world, *camera, *setup, *panels.success, *panels.pause);
    // The weapons put their fire buttons into the forms' control sets, so this follows
    // `buildFormControls`.
    buildLevelCombat(world, *setup, forms, robotStick, city);
    // Last, because the enemies' behaviour is built on the patrols that the combat has just set
    // up.
    buildLevelEnemies(world, *setup);
}
