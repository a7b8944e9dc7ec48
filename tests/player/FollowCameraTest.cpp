/*
 * Checks where FollowCamera puts the camera relative to the object tagged "Player", in the open
 * and with a wall in the way. Each test builds the scene, runs two frames and reads the camera's
 * transform.
 */
#include "player/FollowCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/WorldFixture.h"

namespace {

class FollowCameraTest : public WorldTest {
protected:
    // The player at the origin facing +Z, the camera somewhere else to start with.
    void build(bool wallBehind) {
        eng::PhysicsWorld::of(world);
        eng::World::BuildScope scope(world);
        world.createObject("PlayerRobot")->setTag("Player");
        if (wallBehind) {
            eng::GameObject* wall = world.createObject("wall");
            wall->transform().setPosition({0.0f, 5.0f, -4.0f});
            // The depth of 1 around z = -4 makes the wall span -4.5 to -3.5, across the camera's
            // way back from the player.
            wall->addComponent<eng::BoxCollider>()->setSize({20.0f, 10.0f, 1.0f});
        }
        camera = world.createObject("MainCamera");
        camera->transform().setPosition({30.0f, 30.0f, 30.0f});
        follow = camera->addComponent<FollowCamera>();
    }
    eng::GameObject* camera = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, StandsBehindAndAboveThePlayerLookingAtIt) {
    build(false);
    frames(2);
    const eng::Vec3 at = camera->transform().position();
    // The player faces +Z from the origin, so behind is negative z, and the coordinates equal the
    // distance and the height directly.
    EXPECT_NEAR(at.z, -follow->distance, 1e-3f);
    EXPECT_NEAR(at.y, follow->height, 1e-3f);
    EXPECT_GT(camera->transform().forward().z, 0.5f);
}

TEST_F(FollowCameraTest, AWallBehindThePlayerKeepsTheCameraOnThePlayersSide) {
    build(true);
    frames(2);
    EXPECT_GT(camera->transform().position().z, -3.5f); // the wall's near face is at -3.5
}

} // namespace
