/*
 * Loads the "demoCity" scene into a test world and checks the city mesh, the ten robots and the
 * HUD labels, then runs frames to see the robots walk and the explosion go. The fixture sets the
 * scene table before it looks the scene up by name, and the test notes each robot's position
 * before the first frame, since the later distances are measured from there.
 */
#include "platform/anim/AnimationSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/SceneList.h"
#include "scenes/robot/RobotRig.h"

#include "../platform/WorldFixture.h"

namespace {

class DemoCityScene : public WorldTest {
protected:
    DemoCityScene() {
        world.addSystem<eng::AnimationSystem>();
        world.setSceneTable(gameScenes());
        world.loadSceneNow(world.sceneIndex("demoCity"));
    }
};

TEST_F(DemoCityScene, ComesAfterTheGameScenesAndRunsHeadless) {
    EXPECT_EQ(world.sceneIndex("demoCity"), 6) << "added after the game's scenes";
    eng::GameObject* city = world.find("city");
    ASSERT_NE(city, nullptr);
    // 200 blocks, each a pavement, a building and a roof box of 12 triangles.
    EXPECT_EQ(city->getComponent<eng::MeshRenderer>()->mesh->triangleCount(), 200u * 3u * 12u);

    std::vector<eng::Vec3> start;
    const eng::Mesh* torso = nullptr;
    for (int i = 1; i <= 10; ++i) {
        eng::GameObject* robot = world.find("enemyRobots" + std::to_string(i));
        ASSERT_NE(robot, nullptr) << i;
        // The game's robot: the rig's parts carrying the shapes, one set of meshes for all.
        eng::GameObject* shape = robot->findChild("Body/TorsoShape");
        ASSERT_NE(shape, nullptr) << i;
        ASSERT_NE(robot->findChild("Body/RightArm/Gun"), nullptr) << i;
        const eng::Mesh* mesh = shape->getComponent<eng::MeshRenderer>()->mesh.get();
        // The first robot is compared with itself, as there is no torso yet; each later one must
        // share the mesh pointer of the robot before it.
        EXPECT_EQ(mesh, torso ? torso : mesh) << "robot " << i << " has meshes of its own";
        torso = mesh;
        start.push_back(robot->transform().position());
    }
    int labels = 0;
    for (eng::GameObject* o : world.find("HUD")->children()) {
        labels += o->getComponent<eng::Text>() ? 1 : 0;
    }
    EXPECT_EQ(labels, 20);

    frames(60);
    for (int i = 1; i <= 10; ++i) {
        const eng::Vec3 now = world.find("enemyRobots" + std::to_string(i))->transform().position();
        // Robot names count from 1 and the start list from 0, hence i - 1.
        EXPECT_GT(eng::distance(now, start[static_cast<std::size_t>(i - 1)]), 2.0f)
            << "robot " << i << " walks";
        const eng::GameObject* leg =
            world.find("enemyRobots" + std::to_string(i))->findChild(robot_rig::kLeftLeg);
        EXPECT_NE(leg->transform().localRotation(), eng::kIdentity)
            << "robot " << i << " swings its legs";
    }
    // With the 60 frames above this makes 90, or 1.5 s at 60 frames a second, just past the
    // longest spark.
    frames(30); // the longest spark of the blast lives 1.3 s
    EXPECT_EQ(world.find("explosion"), nullptr) << "the finished blast removed itself";
}

} // namespace
