/*
 * Builds complete robots in a test world and checks their proportions, the way the gun points, and
 * how the player's looks differ. The proportions are judged from world-space boxes of named
 * shapes, so the child paths used here must match what buildRobotModel creates. The aiming test
 * also plays animation clips and reads the directions of the arm and gun afterwards.
 */
#include "scenes/robot/RobotModel.h"

#include "platform/GameObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/robot/RobotRig.h"
#include "tests/platform/WorldFixture.h"

#include <algorithm>
#include <limits>

namespace {

// World-space bounds of a shape of a robot standing at rest (no part turned).
struct Box {
    eng::Vec3 min, max;
};
// Uses the shape's position and its own scale only, so rotation or a scaled parent would make the
// box wrong. A shape at y = 1 with a lower bound of -0.5 and a scale of 0.4 has its bottom at 0.8.
Box boundsOf(const eng::GameObject& shape) {
    const auto [lo, hi] = shape.getComponent<eng::MeshRenderer>()->mesh->bounds();
    const eng::Vec3 at = shape.transform().position();
    const eng::Vec3 scale = shape.transform().localScale();
    return {at + lo * scale, at + hi * scale};
}

class RobotModelTest : public WorldTest {
protected:
    eng::GameObject* build(const RobotLook& look) {
        eng::GameObject* robot = world.createObject("robot");
        // Index 4 is the gun whose shape is named Gun5Model, which is why the paths below use that
        // name.
        buildRobotModel(world, *robot, look, 4); // the largest gun
        return robot;
    }
};

TEST_F(RobotModelTest, EveryLookStandsOnTheGroundWithItsArmsClearOfItsTorso) {
    const RobotLook* looks[] = {&playerRobotLook(0), &playerRobotLook(1), &playerRobotLook(2),
                                &enemyRobotLook()};
    for (const RobotLook* look : looks) {
        SCOPED_TRACE(look - looks[0]);
        eng::GameObject* robot = build(*look);
        float lowest = std::numeric_limits<float>::max();
        for (const char* shape :
             {"Body/TorsoShape", "Body/LeftArm/LeftArmShape", "LeftLeg/LeftLegShape",
              "RightLeg/RightLegShape", "Body/RightArm/Gun/Gun5Model"}) {
            ASSERT_NE(robot->findChild(shape), nullptr) << shape;
            // The gun is among these shapes, so one that hung below the feet would fail the ground
            // check too.
            lowest = std::min(lowest, boundsOf(*robot->findChild(shape)).min.y);
        }
        EXPECT_NEAR(lowest, 0.0f, 0.01f) << "the feet touch the ground, nothing sinks below it";
        const Box gun = boundsOf(*robot->findChild("Body/RightArm/Gun/Gun5Model"));
        const Box leg = boundsOf(*robot->findChild("RightLeg/RightLegShape"));
        // Being apart on one axis is enough: the gun may hang to the outside of the leg or in
        // front of it.
        EXPECT_TRUE(gun.min.x > leg.max.x || gun.min.z > leg.max.z)
            << "the gun hangs clear of the right leg";
        const Box torso = boundsOf(*robot->findChild("Body/TorsoShape"));
        const Box rightArm = boundsOf(*robot->findChild("Body/RightArm/RightArmShape"));
        // Allows about 5 cm of overlap at the shoulder: with the torso's side at x = 0.30, the arm
        // may begin at 0.249 but no further in.
        EXPECT_GE(rightArm.min.x, torso.max.x - 0.051f) << "the arm swings through the torso";
        const Box head = boundsOf(*robot->findChild("Body/Head/HeadShape"));
        EXPECT_NEAR(head.min.y, torso.max.y, 0.02f) << "the head sits on the torso";
        world.destroy(robot);
        frames(1);
    }
}

// The gun lies along the hanging arm; raised to aim, the arm would point it at the sky.
TEST_F(RobotModelTest, TheGunPointsAheadWhetherTheArmHangsOrAims) {
    // Only this test plays clips, so the animation system is added here and not in the fixture.
    world.addSystem<eng::AnimationSystem>();
    eng::GameObject* robot = build(playerRobotLook(0));
    eng::Animation* animation = robot_rig::addAnimation(*robot);
    const eng::GameObject* gun = robot->findChild("Body/RightArm/Gun/Gun5Model");
    ASSERT_NE(gun, nullptr);
    animation->play("idle");
    frames(2);
    // A forward z of 0.95 keeps the gun within about 18 degrees of straight ahead.
    EXPECT_GT(gun->transform().forward().z, 0.95f) << "hanging";
    animation->play("shoot");
    frames(21); // 0.35 s: the arm is up
    EXPECT_GT(gun->transform().forward().z, 0.95f) << "aiming";
    // Shows that the arm really turned, by at least about 78 degrees from straight ahead. Without
    // this the gun check above would also pass if the clip had moved nothing.
    EXPECT_LT(robot->findChild("Body/RightArm")->transform().forward().z, 0.2f)
        << "the arm is raised";
}

TEST_F(RobotModelTest, ThePlayersThreeRobotsDifferInColourAndSilhouette) {
    for (int a = 0; a < kRobotLookCount; ++a) {
        for (int b = a + 1; b < kRobotLookCount; ++b) {
            const RobotLook& one = playerRobotLook(a);
            const RobotLook& other = playerRobotLook(b);
            EXPECT_GT(glm::distance(one.colors.body, other.colors.body), 0.4f) << a << " " << b;
            EXPECT_GT(eng::distance(one.silhouette.torso, other.silhouette.torso), 0.1f)
                << a << " " << b;
        }
    }
    // Comparing addresses shows that an index out of range yields the very same stored look, not
    // an equal copy.
    EXPECT_EQ(&playerRobotLook(-1), &playerRobotLook(0)) << "out of range: the nearest look";
    EXPECT_EQ(&playerRobotLook(kRobotLookCount), &playerRobotLook(kRobotLookCount - 1));
}

} // namespace
