// Static triangle meshes as colliders.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"

namespace {

TEST_F(PhysicsTest, ABodyLandsOnAStaticTriangleMesh) {
    GameObject* city = world.createObject("city");
    eng::TriangleMesh ground;
    // The slab is moved down by half its thickness: its top lies at y = 0, so a ball of radius 0.5
    // rests with its centre at 0.5.
    ground.append(eng::boxTriangles({20, 1, 20}), glm::translate(eng::Mat4(1.0f), {0, -0.5f, 0}));
    city->addComponent<eng::MeshCollider>()->setMesh(ground);
    world.flushCreation();
    GameObject* rock = ball("rock", {0, 3, 0});
    steps(150);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(hitName({0, 10, 0}, {0, -1, 0}), "rock");
    EXPECT_EQ(hitName({5, 10, 0}, {0, -1, 0}), "city");

    eng::TriangleMesh broken;
    broken.vertices = {{0, 0, 0}};
    broken.indices = {0, 1, 2};
    // Indices 1 and 2 pass the one vertex. A refused mesh also takes the former ground away, so
    // the same ray now misses.
    city->getComponent<eng::MeshCollider>()->setMesh(broken);
    EXPECT_TRUE(logged("mesh collider: refused a mesh with 3 indices over 1 vertices"));
    EXPECT_EQ(hitName({5, 10, 0}, {0, -1, 0}), "");
}

} // namespace
