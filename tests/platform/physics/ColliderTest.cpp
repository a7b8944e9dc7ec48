// Colliders joining and leaving the world, and the shapes they take.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"

#include <functional>

namespace {

// The ray runs from the origin along +z and reports the nearer box, so "behind" at z = 8 is named
// only while the wall at z = 5 is out of the world. No step runs between hiding or showing and the
// next ray, so those changes must act at once; the destroyed objects are checked after a step.
TEST_F(PhysicsTest, HiddenOrRemovedObjectsLeaveTheWorldAtOnceAndComeBackWhenShown) {
    GameObject* wall = box("wall", {0, 0, 5});
    GameObject* behind = box("behind", {0, 0, 8});
    ASSERT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "wall");
    wall->setActive(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    wall->setActive(true);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "wall");
    // Switching off the collider alone must do the same while its object stays active.
    wall->getComponent<eng::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    wall->getComponent<eng::BoxCollider>()->setEnabled(true);
    world.destroy(wall);
    steps(1);
    EXPECT_EQ(hitName({0, 0, 0}, {0, 0, 1}), "behind");
    world.destroy(behind);
    steps(1);
    // A ray could simply miss a leftover, so the count shows that nothing remains.
    EXPECT_EQ(physics.collisionObjectCount(), 0);
}

TEST_F(PhysicsTest, ShapesTakeTheirSizeCentreAndTheObjectsScale) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        Vec3 from; // a ray from here towards the origin meets the surface at `surface`
        float surface;
    };
    // Each surface value is a distance from the origin: a half size of 0.5 scaled by 2 gives 1, a
    // radius of 0.5 scaled by 3 gives 1.5.
    const Case cases[] = {
        {"box scaled along X",
         [](GameObject& o) {
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<eng::BoxCollider>()->setSize({1, 1, 1});
         },
         {10, 0, 0},
         1.0f},
        {"sphere scaled by 3",
         [](GameObject& o) {
             o.transform().setLocalScale(Vec3(3.0f));
             o.addComponent<eng::SphereCollider>()->setRadius(0.5f);
         },
         {0, 10, 0},
         1.5f},
        {"capsule along X, end",
         [](GameObject& o) {
             auto* c = o.addComponent<eng::CapsuleCollider>();
             c->setDirection(0);
             // The height includes the round ends, so the capsule reaches 2 each way along X.
             c->setHeight(4.0f);
         },
         {10, 0, 0},
         2.0f},
        {"capsule along X, side",
         [](GameObject& o) {
             auto* c = o.addComponent<eng::CapsuleCollider>();
             c->setDirection(0);
             c->setHeight(4.0f);
         },
         {0, 10, 0},
         0.5f},
        {"box with a centre",
         [](GameObject& o) {
             auto* c = o.addComponent<eng::BoxCollider>();
             c->setCenter({0, 0, 1});
         },
         {0, 0, 10},
         1.5f},
    };
    for (const Case& c : cases) {
        GameObject* o = nullptr;
        {
            // The inner block ends the build scope before the ray is cast.
            eng::World::BuildScope scope(world);
            o = world.createObject("shape");
            c.build(*o);
        }
        auto hit = physics.raycast(c.from, -c.from);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(glm::length(hit->point), c.surface, 5e-3f) << c.what; // curved shapes: GJK
        // Every shape stands at the origin, so the old one must go before the next is measured.
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, AColliderChangedAtRunTimeTakesItsNewShape) {
    GameObject* wall = box("wall", {0, 0, 5});
    // A depth of 3 around z = 5 puts the front face at 5 - 1.5 = 3.5.
    wall->getComponent<eng::BoxCollider>()->setSize({1, 1, 3});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    // The centre offset moves that face to 4.5, again without a step.
    wall->getComponent<eng::BoxCollider>()->setCenter({0, 0, 1});
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
    // A static collider moved by the game is found at its new place after the next step.
    wall->transform().setPosition({0, 0, 9});
    // The face is now at 9 + 1 - 1.5 = 8.5.
    steps(1);
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 8.5f, 1e-3f);
}

} // namespace
