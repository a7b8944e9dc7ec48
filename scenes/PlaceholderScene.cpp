/*
 * Builds a plain screen from a scene's name alone: a camera with a flat background, the name as a
 * title, and a column of buttons. The buttons come from buttonsOf, which lists captions and
 * actions by scene name, and each action changes the scene when pressed.
 */
#include "scenes/PlaceholderScene.h"

#include "core/SharedState.h"
#include "platform/render/Camera.h"
#include "scenes/UiKit.h"

#include <functional>
#include <vector>

namespace {

struct SceneButton {
    std::string name;
    std::string caption;
    // Takes the world as a parameter, so the actions need not capture one.
    std::function<void(eng::World&)> action;
};

std::vector<SceneButton> buttonsOf(const std::string& scene) {
    // Goes by the build order of scenes: the one after the current. The play action captures it by
    // copy, as it runs long after this function has returned.
    auto next = [](eng::World& w) { w.loadScene(w.currentSceneIndex() + 1); };
    if (scene == "main") {
        return {{"btn_play", "Play",
                 [next](eng::World& w) {
                     // Set before the scene change is asked for, so the next scene finds it set.
                     MainMenuShared::isBackToMainMenu = true;
                     next(w);
                 }},
                {"begin", "Missions", [](eng::World& w) { w.loadScene("levelSelection"); }}};
    }
    // A scene without an entry gets its title and no buttons.
    return {};
}

} // namespace

void buildPlaceholderScene(eng::World& world, const std::string& sceneName) {
    eng::GameObject* camera = world.createObject("MainCamera");
    camera->setTag("MainCamera");
    camera->addComponent<eng::Camera>()->clearColor = {0.12f, 0.14f, 0.2f, 1.0f};

    eng::GameObject* canvas = ui_kit::canvas(world, sceneName);
    ui_kit::label(world, canvas,
                  {.name = "sceneTitle",
                   .text = sceneName,
                   .anchor = ui_kit::kTop,
                   .position = {0.0f, -60.0f},
                   .size = {900.0f, 70.0f},
                   .fontSize = 52.0f});
    // One column of buttons, a little below the middle.
    const std::vector<SceneButton> buttons = buttonsOf(sceneName);
    const int count = static_cast<int>(buttons.size());
    for (int k = 0; k < count; ++k) {
        const SceneButton& b = buttons[static_cast<std::size_t>(k)];
        // The spread is negated because y grows upwards, which puts the first button at the top; a
        // step of 80 leaves 16 between buttons 64 high.
        ui_kit::button(world, canvas,
                       {.name = b.name,
                        .text = b.caption,
                        .position = {0.0f, -ui_kit::spread(k, count, 80.0f) - 40.0f},
                        .size = {320.0f, 64.0f},
                        .action = ui_kit::inWorld(b.action)});
    }
}
