/*
 * Puts together the list of scenes, pairing each scene's name with the function that builds it.
 * The list starts with seven fixed scenes, then has one story per mission, then one briefing for
 * each level that story_route gives one. No scene is built here; the functions are only stored for
 * later.
 */
#include "scenes/SceneList.h"

#include "core/Campaign.h"
#include "frontend/StoryRoute.h"
#include "frontend/TextTyping.h"
#include "platform/Assert.h"
#include "scenes/BriefingScene.h"
#include "scenes/DemoCityScene.h"
#include "scenes/GunScreenScene.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelScreenScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MissionScreenScene.h"
#include "scenes/RobotScreenScene.h"
#include "scenes/StoryScene.h"

// The build order; docs/scenes.md explains it. Indices 0 to 5 stay where they are: the game
// moves between them by relative index. The stories and briefings come after them.
std::vector<eng::SceneDefinition> gameScenes() {
    namespace scene = campaign::scene;
    std::vector<eng::SceneDefinition> scenes = {
        {std::string(scene::kMainMenu), buildMainMenuScene},
        {std::string(scene::kRobotScreen), buildRobotScreen},
        {std::string(scene::kGunScreen), buildGunScreen},
        {std::string(scene::kMissionScreen), buildMissionScreen},
        {std::string(scene::kLevelScreen), buildLevelScreen},
        {std::string(scene::kLevel), buildLevelScene},
        {std::string(scene::kDemoCity), buildDemoCityScene},
    };
    // Compares names at the index constants, so inserting or moving a scene among the first six is
    // caught here rather than by a button opening the wrong screen. The demo city, at index 6, is
    // not checked.
    ENG_ASSERT(scenes[scene::kMainMenuIndex].name == scene::kMainMenu &&
                   scenes[scene::kRobotScreenIndex].name == scene::kRobotScreen &&
                   scenes[scene::kGunScreenIndex].name == scene::kGunScreen &&
                   scenes[scene::kMissionScreenIndex].name == scene::kMissionScreen &&
                   scenes[scene::kLevelScreenIndex].name == scene::kLevelScreen &&
                   scenes[scene::kLevelIndex].name == scene::kLevel,
               "the scene list's first six scenes must stay at their build indices");
    for (int mission = 1; mission <= campaign::kMissions; ++mission) {
        // `mission` is captured by value because the scene is built long after the loop has ended.
        // Seven scenes come before, so mission 1 lands at index 7.
        scenes.push_back({scene::story(mission),
                          [mission](eng::World& world) { buildStoryScene(world, mission); }});
    }
    for (int level = 1; level <= campaign::kLevels; ++level) {
        // Levels without a briefing leave no gap, so a briefing's index does not follow from its
        // level number; its name does.
        if (story_route::hasBriefing(level)) {
            scenes.push_back({scene::briefing(level), buildBriefingScene});
        }
    }
    return scenes;
}
