// Every scene of the game built as the game builds it, to catch a builder's wiring mistakes: a
// component left without a reference it needs, or a button bound to a component that is not
// there.
#include "core/Campaign.h"
#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "scenes/SceneList.h"
#include "tests/platform/CheckRecorder.h"
#include "tests/scenes/GameScenesFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const eng::SceneDefinition& scene : gameScenes()) {
        names.push_back(scene.name);
    }
    return names;
}

class SceneWiring : public GameScenes, public ::testing::WithParamInterface<std::string> {
protected:
    // Every button of the scene, shown or not (the dialogs' buttons start hidden).
    std::vector<eng::Ref<eng::Button>> buttons() const {
        std::vector<eng::Ref<eng::Button>> found;
        for (eng::GameObject* object : world.hierarchy()) {
            for (eng::Button* button : object->getComponents<eng::Button>()) {
                found.emplace_back(button);
            }
        }
        return found;
    }
};

// A component checks its references when it first runs, and those on hidden objects (the HUD,
// the dialogs) run only once shown: every object is shown for one frame so that all of them do.
TEST_P(SceneWiring, EveryRequiredReferenceIsSet) {
    CheckRecorder checks;
    open(GetParam());
    for (eng::GameObject* object : world.hierarchy()) {
        object->setActive(true);
    }
    frames(1);
    EXPECT_THAT(CheckRecorder::failures(), ::testing::IsEmpty());
}

// Each button's actions run straight from its list: a press would refuse a hidden button and
// every button after the first that leaves the scene, and the binding of those counts too.
TEST_P(SceneWiring, EveryButtonCallsALiveComponent) {
    CheckRecorder checks;
    open(GetParam());
    const std::vector<eng::Ref<eng::Button>> all = buttons();
    for (const eng::Ref<eng::Button>& ref : all) {
        if (eng::Button* button = ref.get()) {
            const std::vector<std::function<void()>> actions = button->onClick;
            for (const auto& action : actions) {
                action();
            }
        }
    }
    for (const std::string& line : eng::Log::lines()) {
        EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("the component it calls is gone")));
    }
    EXPECT_THAT(CheckRecorder::failures(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneWiring, ::testing::ValuesIn(sceneNames()),
                         [](const auto& test) { return test.param; });

// The player's forms share the health component with the enemies, who have no bar; each form
// of the player shows its own.
using LevelWiring = GameScenes;

TEST_F(LevelWiring, EveryPlayerFormShowsItsHealth) {
    open(std::string(campaign::scene::kLevel));
    for (const char* form : {"PlayerRobot", "PlayerBike", "Player", "RobotHeli"}) {
        eng::GameObject* object = nullptr;
        for (eng::GameObject* o : world.hierarchy()) {
            object = o->name() == form ? o : object;
        }
        ASSERT_NE(object, nullptr) << form;
        const auto* health = object->getComponent<HealthManager>();
        ASSERT_NE(health, nullptr) << form;
        EXPECT_TRUE(health->healthProgress) << form;
    }
}

} // namespace
