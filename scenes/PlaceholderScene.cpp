#include "scenes/PlaceholderScene.h"

#include "core/Saturate.h"
#include "core/SharedState.h"
#include "platform/render/Camera.h"
#include "scenes/UiKit.h"

#include <functional>
#include <vector>

namespace {

struct SceneButton {
    std::string name;
    std::string caption;
    std::function<void(eng::World&)> action;
};

std::vector<SceneButton> buttonsOf(const std::string& scene) {
    auto next = [](eng::World& w) { w.loadScene(w.currentSceneIndex() + 1); };
    auto previous = [](eng::World& w) { w.loadScene(w.currentSceneIndex() - 1); };
    if (scene == "main") {
        return {{"btn_play", "Play",
                 [next](eng::World& w) {
                     MainMenuShared::isBackToMainMenu = true;
                     next(w);
                 }},
                {"begin", "Missions", [](eng::World& w) { w.loadScene("levelSelection"); }}};
    }
    if (scene == "PlayerSelection") {
        return {{"ChangeScene_2", "Choose a gun", [](eng::World& w) { w.loadScene(2); }}};
    }
    if (scene == "GunSelection") {
        return {{"ChangeScene_3", "Missions", [](eng::World& w) { w.loadScene(3); }},
                {"backBtn", "Back", previous}};
    }
    if (scene == "levelSelection") {
        std::vector<SceneButton> missions;
        for (int m = 1; m <= 4; ++m) {
            missions.push_back({"ChangeScene_" + std::to_string(m), "Mission " + std::to_string(m),
                                [m](eng::World& w) {
                                    MissionSelectionShared::MissionSelect = m;
                                    w.loadScene("LevelSelection");
                                }});
        }
        missions.push_back({"OnBtnBack", "Back", previous});
        return missions;
    }
    if (scene == "LevelSelection") {
        std::vector<SceneButton> levels;
        for (int k = 1; k <= 5; ++k) {
            levels.push_back({"OnBtnLevel_" + std::to_string(k), "Level " + std::to_string(k),
                              [k](eng::World& w) {
                                  const int mission =
                                      std::max(1, MissionSelectionShared::MissionSelect);
                                  LevelSelectionShared::LevelSelect =
                                      saturate(k + 5 * std::int64_t{mission} - 5);
                                  w.loadScene("levels");
                              }});
        }
        levels.push_back({"SceneChange_3", "Back", [](eng::World& w) { w.loadScene(3); }});
        return levels;
    }
    return {};
}

// The phone's back key on the screens that answer it, released in this frame, on Android only.
class BackKey : public eng::Component {
public:
    std::function<void(eng::World&)> action;
    void update() override {
        if (world().input().getKeyUp(eng::Key::Escape) &&
            world().services().platform == eng::RuntimePlatform::Android) {
            action(world());
        }
    }
};

std::function<void(eng::World&)> backKeyOf(const std::string& scene) {
    if (scene == "GunSelection") {
        return [](eng::World& w) { w.loadScene("main"); };
    }
    if (scene == "levelSelection") {
        return [](eng::World& w) { w.loadScene(w.currentSceneIndex() - 1); };
    }
    if (scene == "LevelSelection") {
        return [](eng::World& w) { w.loadScene(1); };
    }
    return nullptr;
}

} // namespace

void buildPlaceholderScene(eng::World& world, const std::string& sceneName) {
    eng::GameObject* camera = world.createObject("MainCamera");
    camera->setTag("MainCamera");
    camera->addComponent<eng::Camera>()->clearColor = {0.12f, 0.14f, 0.2f, 1.0f};
    if (auto back = backKeyOf(sceneName)) {
        camera->addComponent<BackKey>()->action = std::move(back);
    }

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
        ui_kit::button(world, canvas,
                       {.name = b.name,
                        .text = b.caption,
                        .position = {0.0f, -ui_kit::spread(k, count, 80.0f) - 40.0f},
                        .size = {320.0f, 64.0f},
                        .action = ui_kit::inWorld(b.action)});
    }
}
