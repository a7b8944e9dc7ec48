#include "scenes/PlaceholderScene.h"

void buildPlaceholderScene(eng::World& world, const std::string& sceneName) {
    eng::GameObject* root = world.createObject(sceneName);
    world.createObject("MainCamera", root)->setTag("MainCamera");
}
