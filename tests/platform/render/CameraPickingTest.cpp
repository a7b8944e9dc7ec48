#include "platform/GameObject.h"
#include "platform/render/Camera.h"

#include "tests/platform/WorldFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The camera that taps go through is asked for by several components every frame and kept
// between asks: after each change below, which may or may not touch the tree, it must be the
// one the rule names.
TEST_F(WorldTest, ThePickingCameraFollowsEveryChangeOfTheCameras) {
    const auto camera = [&](const std::string& name, eng::GameObject* parent = nullptr) {
        return world.createObject(name, parent)->addComponent<eng::Camera>();
    };
    eng::Camera* map = camera("map");
    eng::Camera* main = camera("main");
    main->gameObject().setTag("MainCamera");
    eng::GameObject* rig = world.createObject("rig");
    eng::Camera* chase = camera("chase", rig);
    eng::GameObject* late = world.createObject("late"); // a camera joins it later
    frames(1);                                          // shown
    const auto picked = [&] {
        const eng::Camera* c = eng::Camera::picking(world);
        return c ? c->gameObject().name() : std::string("none");
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"main", [] {}},                                  // the tagged one
        {"chase", [&] { chase->usedForPicking = true; }}, // marked: no tree change
        // Its component off, then a change of the tree while it is off.
        {"main", [&] { chase->setEnabled(false), world.createObject("after"); }},
        {"chase", [&] { chase->setEnabled(true); }},             // and on again
        {"main", [&] { rig->setActive(false); }},                // hidden with its parent
        {"map", [&] { main->gameObject().setTag("Untagged"); }}, // no tag: the first shown
        {"main", [&] { map->gameObject().setParent(late); }},    // map now after main in the tree
        {"late", [&] { late->addComponent<eng::Camera>()->usedForPicking = true, frames(1); }},
        {"main", [&] { world.destroy(late), frames(1); }}, // map goes with it
        {"none", [&] { world.destroy(&main->gameObject()), frames(1); }},
    };
    for (const auto& [expected, change] : steps) {
        SCOPED_TRACE(expected);
        (void)picked(); // asked before the change: the order is kept
        change();
        EXPECT_EQ(picked(), expected);
    }
}

} // namespace
