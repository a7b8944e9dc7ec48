#include "player/CameraFollow.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/WorldFixture.h"

#include <algorithm>
#include <string>

namespace {

class CameraFollowTest : public WorldTest {
protected:
    CameraFollowTest() { shared_state::resetAll(); }
    ~CameraFollowTest() override { shared_state::resetAll(); }

    // The target at the origin facing +Z; the camera 10 units behind it at height 1.4.
    void build(bool wallBehind = false) {
        eng::PhysicsWorld::of(world);
        eng::World::BuildScope scope(world);
        followed = world.createObject("PlayerRobot");
        if (wallBehind) {
            eng::GameObject* wall = world.createObject("wall");
            wall->transform().setPosition({0.0f, 5.0f, -4.0f});
            wall->addComponent<eng::BoxCollider>()->setSize({20.0f, 10.0f, 1.0f});
        }
        camera = world.createObject("MainCamera");
        camera->transform().setPosition({0.0f, 1.4f, -6.4f});
        chase = camera->addComponent<CameraFollow>();
        chase->target = followed;
        for (const char* name : {"robot", "bike", "car", "heli"}) {
            chase->targetArray.push_back(world.createObject(name));
        }
    }
    float heading() const { return camera->transform().eulerAngles().y; }

    eng::GameObject* followed = nullptr;
    eng::GameObject* camera = nullptr;
    CameraFollow* chase = nullptr;
};

TEST_F(CameraFollowTest, StartsWithTheDefaultsOfANewComponent) {
    const CameraFollow fresh;
    EXPECT_FLOAT_EQ(fresh.distance, 6.4f);
    EXPECT_FLOAT_EQ(fresh.height, 1.4f);
    EXPECT_FLOAT_EQ(fresh.heightDamping, 2.0f);
    EXPECT_FLOAT_EQ(fresh.rotationDamping, 3.0f);
    EXPECT_EQ(fresh.angle, 0);
}

TEST_F(CameraFollowTest, CameraSwitchPicksTheFormsTargetDistanceAndHeight) {
    build();
    struct Case {
        bool transformed;
        const char* mode;
        const char* target;
        float distance, height;
    };
    for (const Case c :
         {Case{true, "car", "robot", 7.8f, 2.52f}, Case{false, "bike", "bike", 3.88f, 0.73f},
          Case{false, "car", "car", 6.99f, 2.39f}, Case{false, "heli", "heli", 11.15f, 5.21f},
          Case{false, "boat", "heli", 11.15f, 5.21f}}) { // unchanged
        RobotTransformationShared::isTransformed = c.transformed;
        RobotTransformationShared::transformationMode = c.mode;
        chase->cameraSwitch();
        EXPECT_EQ(chase->target->name(), c.target) << c.mode;
        EXPECT_FLOAT_EQ(chase->distance, c.distance) << c.mode;
        EXPECT_FLOAT_EQ(chase->height, c.height) << c.mode;
    }
}

TEST_F(CameraFollowTest, HeadingClosesFivePercentAFrameTheShortWayRound) {
    build();
    followed->transform().setEulerAngles({0.0f, 350.0f, 0.0f});
    frames(600); // settled behind at 350
    EXPECT_NEAR(heading(), 350.0f, 0.01f);
    followed->transform().setEulerAngles({0.0f, 10.0f, 0.0f});
    frames(1);
    EXPECT_NEAR(heading(), 351.0f, 0.01f); // 5 % of the 20 degrees through 0
    frames(59);
    const float left = 20.0f * std::pow(0.95f, 60.0f);
    EXPECT_NEAR(eng::deltaAngle(heading(), 10.0f), left, 0.05f);
}

TEST_F(CameraFollowTest, TrailsAtDistanceWithEasedHeightAndLooksAtTheTarget) {
    build();
    frames(1);
    const eng::Vec3 at = camera->transform().position();
    EXPECT_NEAR(at.z, -6.4f, 1e-3f);
    EXPECT_NEAR(at.y, 1.4f, 1e-3f);
    followed->transform().setPosition({0.0f, 10.0f, 0.0f});
    frames(1); // height closes 2/60 of the 10 units
    EXPECT_NEAR(camera->transform().position().y, 1.4f + 10.0f / 30.0f, 1e-3f);
    const eng::Vec3 toTarget =
        glm::normalize(followed->transform().position() - camera->transform().position());
    EXPECT_GT(glm::dot(camera->transform().forward(), toTarget), 0.9999f);
}

TEST_F(CameraFollowTest, StandsStillWhileTheGameIsPaused) {
    build();
    frames(1);
    followed->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    world.time().timeScale = 0.0f;
    frames(30);
    EXPECT_NEAR(heading(), 0.0f, 1e-3f);
}

TEST_F(CameraFollowTest, AWallBehindTheTargetKeepsTheCameraOnItsSideUnlessSwitchedOff) {
    for (const bool keepOut : {true, false}) {
        build(true);
        chase->stayOutOfWalls = keepOut;
        frames(2);
        if (keepOut) {
            EXPECT_GT(camera->transform().position().z, -3.5f); // the wall's near face
        } else {
            EXPECT_NEAR(camera->transform().position().z, -6.4f, 1e-3f);
        }
        world.destroy(followed);
        world.destroy(camera);
        world.destroy(world.find("wall"));
        for (const char* name : {"robot", "bike", "car", "heli"}) {
            world.destroy(world.find(name));
        }
        frames(1);
    }
}

// Over the shoulder the camera keeps the chase's distance and height, stands aside by the
// offset and looks parallel to the robot's heading, so the line to where the robot aims runs
// beside the robot; a vehicle is chased plainly.
TEST_F(CameraFollowTest, OverTheShoulderKeepsDistanceAndHeightAndSeesPastTheRobot) {
    build();
    chase->targetArray[0] = followed;
    chase->shoulderOffset = CameraFollow::kShoulderOffset;
    followed->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    frames(600);
    const eng::Vec3 forward = followed->transform().forward();
    const eng::Vec3 right(forward.z, 0.0f, -forward.x);
    const eng::Vec3 at = camera->transform().position();
    EXPECT_NEAR(glm::dot(at, forward), -chase->distance, 1e-3f);
    EXPECT_NEAR(at.y, chase->height, 1e-3f);
    EXPECT_NEAR(glm::dot(at, right), CameraFollow::kShoulderOffset, 1e-3f);
    EXPECT_NEAR(heading(), 30.0f, 0.01f);

    // Where the camera's line to a point 20 units ahead at chest height crosses the robot's
    // plane, it is more than the robot's half width (0.5) to its side.
    const eng::Vec3 aim = forward * 20.0f + eng::Vec3(0.0f, 1.3f, 0.0f);
    const float t = -glm::dot(at, forward) / glm::dot(aim - at, forward);
    const eng::Vec3 crossing = at + (aim - at) * t;
    EXPECT_GT(glm::dot(crossing, right), 0.6f);

    chase->target = chase->targetArray[1]; // the motorbike
    chase->targetArray[1]->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    frames(600);
    EXPECT_NEAR(glm::dot(camera->transform().position(), right), 0.0f, 1e-3f);
}

// A narrow alley, 2.6 wide, closed behind the robot by a wall: a parapet 1.5 high (the camera
// rises over it at its chase distance) or a tower 12 high (too tall to rise over: the camera
// comes in front of it at its highest and looks down; closer than 2 the robot turns see-through).
// Either way the robot's opaque form covers at most a third of the view.
class CameraInAnAlley : public WorldTest {
protected:
    void build(float backWallHeight) {
        eng::PhysicsWorld::of(world);
        eng::World::BuildScope scope(world);
        auto wall = [&](const char* name, eng::Vec3 centre, eng::Vec3 size) {
            eng::GameObject* w = world.createObject(name);
            w->transform().setPosition(centre);
            w->addComponent<eng::BoxCollider>()->setSize(size);
        };
        wall("left", {-1.5f, 6.0f, 10.0f}, {0.4f, 12.0f, 30.0f});
        wall("right", {1.5f, 6.0f, 10.0f}, {0.4f, 12.0f, 30.0f});
        wall("back", {0.0f, backWallHeight * 0.5f, -2.0f}, {3.0f, backWallHeight, 0.4f});
        robot = world.createObject("PlayerRobot");
        body = world.createObject("body", robot)->addComponent<eng::MeshRenderer>();
        camera = world.createObject("MainCamera");
        camera->transform().setPosition({0.0f, 2.52f, -7.8f});
        view = camera->addComponent<eng::Camera>();
        chase = camera->addComponent<CameraFollow>();
        chase->target = robot;
        chase->targetArray.emplace_back(robot); // the robot's own target: it never transforms
        chase->distance = 7.8f;
        chase->height = 2.52f;
    }
    // The share of the screen inside the robot's outline (a box 1 wide, 0.8 deep, 2.6 tall).
    float coverage() const {
        const eng::Vec2 screen{1280.0f, 720.0f};
        eng::Vec2 low{screen}, high{0.0f};
        for (int k = 0; k < 8; ++k) {
            const eng::Vec3 corner{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 2.6f : 0.0f,
                                   (k & 4) ? 0.4f : -0.4f};
            const eng::Vec3 p = view->worldToScreenPoint(corner, screen);
            if (p.z <= view->nearClip) {
                return 1.0f; // the camera is inside or behind it
            }
            low = glm::min(low, eng::Vec2(p));
            high = glm::max(high, eng::Vec2(p));
        }
        low = glm::clamp(low, eng::Vec2(0.0f), screen);
        high = glm::clamp(high, eng::Vec2(0.0f), screen);
        return (high.x - low.x) * (high.y - low.y) / (screen.x * screen.y);
    }

    eng::GameObject* robot = nullptr;
    eng::MeshRenderer* body = nullptr;
    eng::GameObject* camera = nullptr;
    eng::Camera* view = nullptr;
    CameraFollow* chase = nullptr;
};

TEST_F(CameraInAnAlley, RisesOverALowWallAndComesInOverATallOneSeeingThroughTheRobot) {
    struct Case {
        float backWall;
        bool keepsDistance;
    };
    for (const Case c : {Case{1.5f, true}, Case{12.0f, false}}) {
        SCOPED_TRACE(c.backWall);
        build(c.backWall);
        frames(120);
        const eng::Vec3 at = camera->transform().position();
        EXPECT_GT(at.y, chase->height + 0.4f) << "it rose";
        EXPECT_LE(at.y, chase->height + chase->wallRiseLimit + 1e-3f);
        const float behind = -at.z;
        if (c.keepsDistance) {
            EXPECT_NEAR(behind, chase->distance, 1e-3f);
        } else {
            EXPECT_LT(behind, 2.0f - 0.4f) << "in front of the wall";
        }
        const bool close = eng::distance(at, eng::Vec3(0.0f, 0.5f, 0.0f)) < chase->seeThroughWithin;
        EXPECT_EQ(body->color.a < 1.0f, close);
        const float covered = coverage();
        EXPECT_TRUE(covered <= 1.0f / 3.0f || body->color.a < 0.5f) << covered;
        std::printf("back wall %.1f: camera %.2f behind, %.2f up, %.0f %% covered, alpha %.2f\n",
                    static_cast<double>(c.backWall), static_cast<double>(behind),
                    static_cast<double>(at.y), static_cast<double>(covered * 100.0f),
                    static_cast<double>(body->color.a));
        for (const char* name : {"left", "right", "back", "PlayerRobot", "MainCamera"}) {
            world.destroy(world.find(name));
        }
        frames(1);
    }
}

// Under a low roof the camera must come within 2 of the robot, which turns see-through, and
// solid again once the way back is clear.
TEST_F(CameraInAnAlley, TheRobotIsSolidAgainOnceTheCameraBacksOff) {
    build(12.0f);
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* roof = world.createObject("roof");
        roof->transform().setPosition({0.0f, 3.2f, 1.0f});
        roof->addComponent<eng::BoxCollider>()->setSize({3.0f, 0.4f, 6.0f});
    }
    frames(60);
    EXPECT_LT(eng::distance(camera->transform().position(), eng::Vec3(0.0f, 0.5f, 0.0f)), 2.0f);
    ASSERT_LT(body->color.a, 1.0f);
    world.destroy(world.find("back"));
    world.destroy(world.find("roof"));
    frames(60);
    EXPECT_FLOAT_EQ(body->color.a, 1.0f);
    EXPECT_NEAR(-camera->transform().position().z, chase->distance, 0.05f);
}

} // namespace
