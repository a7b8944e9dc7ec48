// Ray casts: what they hit, from where, and through a camera.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/render/Camera.h"

#include <functional>
#include <utility>
#include <vector>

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

namespace {

// A line probe walked along its line, as a shot's probe goes, must meet what a plain ray cast
// from each point meets, whatever is added, moved or removed ahead of it on the way; off the
// line it starts a new one.
TEST_F(PhysicsTest, ALineProbeMeetsWhatAPlainRayMeetsAsTheWayChanges) {
    box("far wall", {0, 0, 30});
    GameObject* door = box("door", {6, 0, 24}); // off the way until it moves
    GameObject* shot = ball("shot", {0, 0, -5}, 0.2f);
    steps(1);
    GameObject* added = nullptr;
    // What happens once the probe has come this far.
    const std::vector<std::pair<float, std::function<void()>>> changes = {
        {2.0f,
         [&] {
             added = box("added wall", {0, 0, 10});
         }},
        {9.0f, [&] { world.destroy(added), frames(1); }}, // just as the probe meets it
        {12.0f,
         [&] {
             box("second wall", {0, 0, 16});
         }},
        {18.0f,
         [&] {
             door->transform().setPosition({0, 0, 24}), steps(1);
         }},
        {20.0f,
         [&] {
             ball("ball", {0, 0, 22});
         }},
    };
    for (const float x : {0.0f, 0.3f}) { // the second walk starts off the first line
        SCOPED_TRACE(x);
        eng::PhysicsWorld::LineProbe line;
        std::size_t next = 0;
        // Never from a face itself, where a rounding decides whether a plain ray meets it.
        for (float z = 0.1f; z < 31.0f; z += 0.25f) {
            SCOPED_TRACE(z);
            for (; x == 0.0f && next < changes.size() && changes[next].first <= z; ++next) {
                changes[next].second();
            }
            const Vec3 at{x, 0.0f, z};
            const auto probed = physics.probe(line, at, {0, 0, 1}, 1.3f, shot);
            const auto cast = physics.raycast(at, {0, 0, 1}, 1.3f, eng::QueryTriggers::Hit, shot);
            ASSERT_EQ(probed.has_value(), cast.has_value());
            if (cast) {
                EXPECT_EQ(probed->object, cast->object);
                EXPECT_NEAR(probed->distance, cast->distance, 1e-4f);
                EXPECT_NEAR(glm::distance(probed->point, cast->point), 0.0f, 1e-4f);
            }
        }
    }
}

// A ray cast again and again from one place the same way (a standing player's aim) must meet
// what a plain ray meets, whatever is added, moved or removed on its way between the casts; a
// cast from elsewhere, and the first one back, are cast afresh.
TEST_F(PhysicsTest, ARepeatedRayMeetsWhatAPlainRayMeetsAsTheWayChanges) {
    box("beyond reach", {0, 0, 30});
    GameObject* door = box("door", {6, 0, 12}); // off the way until it moves
    steps(1);
    GameObject* added = nullptr;
    const std::vector<std::function<void()>> changes = {
        [&] {
            added = box("added wall", {0, 0, 10});
        },
        [&] {
            box("wall behind it", {0, 0, 14});
        },
        [&] { world.destroy(added), frames(1); },
        [&] {
            door->transform().setPosition({0, 0, 8}), steps(1);
        },
        [&] {
            box("nearer wall", {0, 0, 6});
        },
        [&] {
            ball("ball", {0, 0, 3});
        },
        [&] {
            door->transform().setPosition({6, 0, 8}), steps(1);
        },
    };
    eng::PhysicsWorld::RepeatedRay kept;
    const auto expectAsPlain = [&](Vec3 from) {
        const auto repeated = physics.raycast(kept, from, {0, 0, 1}, 20.0f,
                                              eng::QueryTriggers::Ignore, nullptr, "Bullet");
        const auto plain =
            physics.raycast(from, {0, 0, 1}, 20.0f, eng::QueryTriggers::Ignore, nullptr, "Bullet");
        ASSERT_EQ(repeated.has_value(), plain.has_value());
        if (plain) {
            EXPECT_EQ(repeated->object, plain->object);
            EXPECT_EQ(repeated->distance, plain->distance);
        }
    };
    const Vec3 from{0.0f, 0.0f, 0.1f};
    for (std::size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        for (int cast = 0; cast < 3; ++cast) {
            expectAsPlain(from);
        }
        changes[k]();
    }
    expectAsPlain(from);
    expectAsPlain({0.3f, 0.0f, 0.1f});
    expectAsPlain(from);
    expectAsPlain(from);
}

} // namespace
