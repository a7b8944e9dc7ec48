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
    ui_kit::label(world, canvas, "sceneTitle", sceneName, {0.5f, 1.0f}, {0.0f, -60.0f},
                  {900.0f, 70.0f}, 52.0f);
    const std::vector<SceneButton> buttons = buttonsOf(sceneName);
    const float rowHeight = 80.0f;
    const float top = rowHeight * float(buttons.size() - 1) * 0.5f;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const SceneButton& b = buttons[k];
        ui_kit::button(world, canvas, b.name, b.caption, {0.5f, 0.5f},
                       {0.0f, top - rowHeight * float(k) - 40.0f},
                       [&world, action = b.action] { action(world); }, {320.0f, 64.0f});
    }
}
