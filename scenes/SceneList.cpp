#include "scenes/SceneList.h"

#include "scenes/DemoCityScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlaceholderScene.h"

namespace {
eng::SceneDefinition placeholder(std::string name) {
    return {name, [name](eng::World& world) { buildPlaceholderScene(world, name); }};
}
} // namespace

// The build order; docs/scenes.md explains it.
std::vector<eng::SceneDefinition> gameScenes() {
    return {
        {"main", buildMainMenuScene},     placeholder("PlayerSelection"),
        placeholder("GunSelection"),      placeholder("levelSelection"),
        placeholder("LevelSelection"),    {"levels", buildLevelScene},
        {"demoCity", buildDemoCityScene},
    };
}
