#include "scenes/SceneList.h"

#include "frontend/LevelSelection.h"
#include "frontend/MissionSelection.h"
#include "frontend/StoryRoute.h"
#include "frontend/TextTyping.h"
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
    std::vector<eng::SceneDefinition> scenes = {
        {"main", buildMainMenuScene},         {"PlayerSelection", buildRobotScreen},
        {"GunSelection", buildGunScreen},     {"levelSelection", buildMissionScreen},
        {"LevelSelection", buildLevelScreen}, {"levels", buildLevelScene},
        {"demoCity", buildDemoCityScene},
    };
    for (int mission = 1; mission <= MissionSelection::kMissions; ++mission) {
        scenes.push_back({story_route::storyScene(mission),
                          [mission](eng::World& world) { buildStoryScene(world, mission); }});
    }
    for (int level = 1; level <= LevelSelection::kLevels; ++level) {
        if (story_route::hasBriefing(level)) {
            scenes.push_back({story_route::briefingScene(level), buildBriefingScene});
        }
    }
    return scenes;
}
