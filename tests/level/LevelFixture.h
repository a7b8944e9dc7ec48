/*
 * Builds a small level from plain objects and gives tests the means to open it, press keys, run
 * time and read the outcome. openLevel stores the level choice in shared state, loads the "levels"
 * scene, whose builder is buildLevel, and runs one frame. buildLevel wires GameSetup and GamePlay
 * together on the camera and refills the fixture's pointers, so these are null until a level has
 * been opened. Settings such as miswire, sceneMaxTime and sceneTimeCount are read while building
 * and must be set before openLevel.
 */
#pragma once

#include "core/ProgressKeys.h"
#include "core/SharedState.h"
#include "level/GamePlay.h"
#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/WorldFixture.h"

#include <filesystem>
#include <functional>

#include <string>

// Key events handed to the frame at its start, as the window or a script would.
class QueuedKeys final : public eng::EngineSystem {
public:
    // Hands the events over in the order they were queued and then empties the list, so an event
    // reaches one frame only. Two events for the same key queued together would both land in that
    // frame.
    void beginFrame(eng::World& world) override {
        for (const auto& [key, down] : pending) {
            world.input().keyEvent(key, down);
        }
        pending.clear();
    }
    // The flag is true for a press and false for a release.
    std::vector<std::pair<eng::Key, bool>> pending;
};

// A bare level: the controller and target counter on "MainCamera", every dialog and HUD part
// as a plain object, five spawn points 10 units apart with headings 0, 30, 60, ..., five
// hidden enemies and the player. Enough to drive the level's rules without a city.
class LevelTest : public WorldTest {
protected:
    // Shared state outlives a world, so it is reset here as well as in the destructor: a test then
    // neither inherits nor leaves a level number, a target count or a death flag.
    LevelTest() {
        shared_state::resetAll();
        keys = world.addSystem<QueuedKeys>();
        sound = world.addSystem<eng::SoundSystem>(/*headless=*/true);
        sound->setSoundsDir(std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets" / "sounds");
        // The position in this table is the scene number: openLevel loads 1, which is "levels".
        world.setSceneTable({{"main", [](eng::World& w) { w.createObject("menu"); }},
                             {"levels", [this](eng::World& w) { buildLevel(w); }}});
    }
    ~LevelTest() override { shared_state::resetAll(); }

    // Opens "levels" for a level number and runs its first frame (set-up and first run).
    void openLevel(int level, int levelCompletedBefore = 0) {
        // Both values are stored before the load, so the new scene's set-up already finds them.
        LevelSelectionShared::LevelSelect = level;
        GameSetupShared::levelNo = levelCompletedBefore;
        world.loadSceneNow(1);
        frames(1);
    }

    // Runs again on every load of the scene. The members camera, setup and counter then refer to
    // the newest level, so a test that opens several must not keep copies of the old pointers.
    void buildLevel(eng::World& w) {
        camera = w.createObject("MainCamera");
        camera->setTag("MainCamera");
        camera->addComponent<eng::SoundPlayer>();
        setup = camera->addComponent<GameSetup>();
        counter = camera->addComponent<GamePlay>();
        setup->gamePlay = counter;
        setup->maxTime = sceneMaxTime;
        setup->isTimeCount = sceneTimeCount;
        auto panel = [&](const char* name, bool shown) {
            eng::GameObject* o = w.createObject(name);
            o->setActive(shown);
            return eng::ObjectRef(o);
        };
        auto label = [&](const char* name) {
            return eng::Ref<eng::Text>(w.createObject(name)->addComponent<eng::Text>());
        };
        setup->timeBar = panel("timeBar", true);
        setup->howToPlay = panel("howToPlay", false);
        setup->successDialogue = panel("successDialogue", false);
        setup->timeUpDialogue = panel("timeUpDialogue", false);
        setup->missionStatementDialogue = panel("missionStatementDialogue", false);
        setup->pauseButton = panel("Pause", true);
        setup->pauseDialogue = panel("pauseDialogue", false);
        setup->gameOverDialogue = panel("gameOverDialogue", false);
        setup->crashDialogue = panel("crashDialogue", false);
        setup->GamePlayObjects = {panel("GamePlayObjects1", false)};
        setup->robotControls = panel("robotControls", false);
        setup->bikeControls = panel("bikeControls", false);
        setup->carControls = panel("carControls", false);
        setup->heliControls = panel("heliControls", false);
        setup->cashText = label("cashText");
        setup->timeText = label("timeText");
        setup->targetText = label("targetText");
        setup->levelNoText = label("levelNoText");
        setup->missionStatement = label("missionStatement");
        for (int i = 0; i < 5; ++i) {
            // Names count from 1 while positions and headings count from 0: "PlayerSpawnPoints5"
            // stands at x = 40 with heading 120.
            eng::GameObject* spawn = w.createObject("PlayerSpawnPoints" + std::to_string(i + 1));
            spawn->transform().setPosition({10.0f * float(i), 0.0f, 0.0f});
            spawn->transform().setEulerAngles({0.0f, 30.0f * float(i), 0.0f});
            setup->PlayerSpawnPoints.push_back(spawn);
            eng::GameObject* enemy = w.createObject("enemyRobots" + std::to_string(i + 1));
            enemy->setTag("EnemyRobot");
            enemy->setActive(false);
            setup->enemyRobots.push_back(enemy);
        }
        eng::GameObject* robot = w.createObject("PlayerRobot");
        robot->setTag("Player");
        setup->player = robot;
        // Comes last, when the wiring is complete, and before the level's first frame, so a test
        // can also use it to add components that need their first run with the rest.
        if (miswire) {
            miswire(*setup);
        }
    }

    bool shown(const char* name) const {
        // find() passes over hidden objects, so this tells whether an active object of that name
        // exists.
        const eng::GameObject* o = world.find(name);
        return o != nullptr;
    }
    int pref(std::string_view key) const { return progress::read(world.store(), key); }
    int countLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : eng::Log::lines()) {
            // Counts whole lines only; a line that merely contains the text does not match.
            n += l == line ? 1 : 0;
        }
        return n;
    }
    void pressEscape() {
        keys->pending.emplace_back(eng::Key::Escape, true);
        frames(1);
        // The release is only queued. It takes effect in the next frame the test runs, so the key
        // is still down when this returns.
        keys->pending.emplace_back(eng::Key::Escape, false);
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 2.1 s gives 126 frames and
    // 0.05 s gives 3.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Undoes part of the wiring, as a careless builder would.
    std::function<void(GameSetup&)> miswire;
    float sceneMaxTime = 90.0f;
    bool sceneTimeCount = true;
    QueuedKeys* keys = nullptr;
    eng::SoundSystem* sound = nullptr;
    eng::GameObject* camera = nullptr;
    GameSetup* setup = nullptr;
    GamePlay* counter = nullptr;
};
