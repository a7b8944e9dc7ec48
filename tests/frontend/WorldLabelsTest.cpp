/*
 * Checks that WorldLabels places a label by its object's point on the screen and shows or hides it
 * with that object. The fixture wires one target and one label into one entry; the tests change
 * the target, run frames and read the label back.
 */
#include "frontend/WorldLabels.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiElement.h"
#include "tests/platform/WorldFixture.h"

namespace {

// A picking camera at the origin looking along +Z, a target straight ahead and its label.
class WorldLabelsTest : public WorldTest {
protected:
    WorldLabelsTest() {
        eng::GameObject* view = world.createObject("MainCamera");
        view->setTag("MainCamera");
        view->addComponent<eng::Camera>()->usedForPicking = true;
        target = world.createObject("Gun1");
        target->transform().setPosition({0.0f, 0.0f, 10.0f});
        label = world.createObject("Gun1Label");
        element = label->addComponent<eng::UiElement>();
        // The component sits on a third object, so switching the label off does not switch off the
        // component that has to show it again.
        labels = world.createObject("labels")->addComponent<WorldLabels>();
        labels->entries.push_back({target, label, {0.0f, -40.0f}});
    }
    eng::GameObject* target = nullptr;
    eng::GameObject* label = nullptr;
    eng::UiElement* element = nullptr;
    WorldLabels* labels = nullptr;
};

TEST_F(WorldLabelsTest, ALabelStandsAtItsObjectsScreenPointPlusItsOffset) {
    frames(1);
    // The centre of a 1280 × 720 window from the bottom left, in reference pixels.
    EXPECT_NEAR(element->position.x, 640.0f, 1e-2f);
    EXPECT_NEAR(element->position.y, 360.0f - 40.0f, 1e-2f);
}

TEST_F(WorldLabelsTest, ALabelIsShownExactlyWhileItsObjectIsShown) {
    frames(1);
    EXPECT_TRUE(label->activeSelf());
    target->setActive(false);
    frames(1);
    EXPECT_FALSE(label->activeSelf());
    target->setActive(true);
    frames(1);
    EXPECT_TRUE(label->activeSelf());
    world.destroy(target);
    frames(2);
    // Nothing here took the entry out of the list, so the label has to go off through an entry
    // whose target is gone.
    EXPECT_FALSE(label->activeSelf());
}

} // namespace
