#include "platform/render/DrawDistance.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/WorldFixture.h"

namespace {

class DrawDistanceTest : public WorldTest {
protected:
    DrawDistanceTest() {
        camera = world.createObject("MainCamera");
        camera->addComponent<eng::Camera>()->usedForPicking = true;
        eng::GameObject* group = world.createObject("group");
        // Two things 4 wide on the ground, their near edges 98 and 298 from the origin.
        for (const float x : {100.0f, 300.0f}) {
            eng::GameObject* thing = world.createObject("thing", group);
            thing->transform().setPosition({x, 0.0f, 0.0f});
            things.push_back(thing->addComponent<eng::MeshRenderer>(
                eng::share(eng::boxMesh({4.0f, 50.0f, 0.01f}))));
        }
        group->addComponent<eng::DrawDistance>()->distance = 100.0f;
    }
    eng::GameObject* camera = nullptr;
    std::vector<eng::MeshRenderer*> things;
};

// Measured to the nearest edge on the ground (a tall thing is as near as its foot), and both
// ways: what the camera leaves goes off, what it comes back to comes on.
TEST_F(DrawDistanceTest, DrawsOnlyWhatIsNearTheCameraOnTheGround) {
    const struct {
        eng::Vec3 eye;
        bool first, second;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, true, false},   {{-2.1f, 0.0f, 0.0f}, false, false},
                 {{-1.9f, 80.0f, 0.0f}, true, false}, {{200.0f, 0.0f, 0.0f}, true, true},
                 {{400.0f, 0.0f, 0.0f}, false, true}, {{0.0f, 0.0f, 0.0f}, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eye.x);
        camera->transform().setPosition(c.eye);
        frames(1);
        EXPECT_EQ(things[0]->enabled(), c.first);
        EXPECT_EQ(things[1]->enabled(), c.second);
    }
}

} // namespace
