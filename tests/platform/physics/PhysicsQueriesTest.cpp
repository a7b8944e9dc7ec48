// Ray casts: what they hit, from where, and through a camera.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/render/Camera.h"

namespace {

TEST_F(PhysicsTest, RaycastHitsTheNearerOfTwoBoxesAndMissesBeyondItsLength) {
    box("far", {0, 0, 10});
    box("near", {0, 0, 5});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 2}); // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_NE(hit->collider, nullptr);

    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0})); // no direction
    // From inside the near box the ray leaves it and finds the far one; so does a shot's probe
    // from inside its own sphere.
    EXPECT_EQ(hitName({0, 0, 5}, {0, 0, 1}), "far");
    GameObject* shot = ball("shot", {0, 0, 7}, 0.2f);
    EXPECT_EQ(hitName({0, 0, 7}, {0, 0, 1}), "far");
    // Naming the object the ray starts inside passes over it, and over nothing else.
    auto probe = physics.raycast({0, 0, 7}, {0, 0, 1}, 5.0f, eng::QueryTriggers::Hit, shot);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->object->name(), "far");
    auto back = physics.raycast({0, 0, 7}, {0, 0, -1}, 5.0f, eng::QueryTriggers::Hit, shot);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object->name(), "near");
    EXPECT_NEAR(back->distance, 1.5f, 1e-3f);
    // Objects of a tag passed over are as if absent, wherever the ray starts.
    shot->setTag("Bullet");
    ball("second shot", {0, 0, 8}, 0.2f)->setTag("Bullet");
    auto aim =
        physics.raycast({0, 0, 6}, {0, 0, 1}, 10.0f, eng::QueryTriggers::Hit, nullptr, "Bullet");
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->object->name(), "far");
    EXPECT_NEAR(aim->distance, 3.5f, 1e-3f);
    EXPECT_EQ(hitName({0, 0, 6}, {0, 0, 1}), "shot") << "and only when asked";
}

TEST_F(PhysicsTest, RaycastReportsTheObjectCarryingTheBodyOfAChildCollider) {
    GameObject* car = box("car", {0, 0, 5}, Vec3(1.0f), Kind::Kinematic);
    GameObject* door = box("door", {3, 0, 5}, Vec3(1.0f), Kind::Static, car);
    GameObject* zone = box("zone", {0, 0, 2}, Vec3(1.0f));
    zone->getComponent<eng::BoxCollider>()->setTrigger(true);

    auto hit = physics.raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, car);
    EXPECT_EQ(hit->collider, door->getComponent<eng::BoxCollider>());
    // A hidden part leaves the body at once.
    door->setActive(false);
    EXPECT_FALSE(physics.raycast({3, 0, 0}, {0, 0, 1}));
    door->setActive(true);
    EXPECT_EQ(hitName({3, 0, 0}, {0, 0, 1}), "car");
    // Trigger zones are hit unless the cast leaves them out.
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "zone");
    auto past = physics.raycast({0, 0, 0}, {0, 0, 1}, eng::kUnlimited, eng::QueryTriggers::Ignore);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->object, car);
}

TEST_F(PhysicsTest, RayFromACameraThroughTheScreenCentreHitsWhatItLooksAt) {
    box("target", {0, 0, 10}, Vec3(2.0f));
    box("aside", {5, 0, 10}, Vec3(2.0f));
    GameObject* cam = world.createObject("MainCamera");
    auto* camera = cam->addComponent<eng::Camera>();
    world.flushCreation();
    auto hit = physics.raycastFromCamera(*camera, {400, 300}, {800, 600});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "target");
    cam->transform().setEulerAngles({0, 90, 0}); // looking along +X now
    EXPECT_FALSE(physics.raycastFromCamera(*camera, {400, 300}, {800, 600}));
}

} // namespace
