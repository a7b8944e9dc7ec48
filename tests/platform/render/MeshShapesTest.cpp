/*
 * Checks generated bevel-box and wheel meshes by their geometry alone. The box test walks the
 * index list three at a time and compares the triangle normals with the centroids, the vertex
 * normals and the bounds. The wheel test needs only the bounds and the vertex colours.
 */
#include "platform/render/MeshShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A bevelled box is convex and centred: every triangle faces away from the centre, agrees with
// its vertex normals, and the whole keeps the box's outer size whatever the bevel.
TEST(MeshShapes, BevelBoxesFaceOutwardsAndKeepTheirSize) {
    struct Case {
        eng::Vec3 size;
        float bevel;
    };
    // The second box is the tight fit: two bevels of 0.02 out of a height of 0.05 leave 0.01 of
    // upright side.
    for (const Case c : {Case{{2.0f, 4.0f, 6.0f}, 0.3f}, Case{{1.0f, 0.05f, 1.0f}, 0.02f},
                         Case{{0.4f, 0.4f, 0.4f}, 5.0f}, // far too big: clamped, not inside out
                         Case{{1.0f, 1.0f, 1.0f}, 0.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << c.size.x << "x" << c.size.y << "x" << c.size.z << " bevel " << c.bevel);
        const eng::Mesh m = eng::bevelBoxMesh(c.size, c.bevel);
        ASSERT_EQ(m.normals.size(), m.vertexCount());
        ASSERT_EQ(m.colors.size(), m.vertexCount());
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const eng::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            d = m.positions[m.indices[i + 2]];
            const eng::Vec3 face = glm::cross(b - a, d - a);
            // A zero-area triangle has a zero cross product, which would make both facing checks
            // below meaningless.
            ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
            EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
        }
        const auto [lo, hi] = m.bounds();
        EXPECT_NEAR(glm::distance(hi - lo, c.size), 0.0f, 1e-5f);
    }
    EXPECT_GT(eng::bevelBoxMesh({1, 1, 1}, 0.1f).triangleCount(),
              eng::boxMesh({1, 1, 1}).triangleCount())
        << "the cut edges are faces of their own";
}

TEST(MeshShapes, AWheelLiesOnItsAxleWithATyreAndARimOfItsColours) {
    const eng::Vec4 tyre{0.1f, 0.1f, 0.1f, 1.0f}, rim{0.8f, 0.8f, 0.85f, 1.0f};
    const eng::Mesh wheel = eng::wheelMesh(0.4f, 0.3f, tyre, rim);
    const auto [lo, hi] = wheel.bounds();
    // The axle runs along x, so the radius of 0.4 shows up in y and z.
    EXPECT_NEAR(hi.y, 0.4f, 1e-4f);
    EXPECT_NEAR(hi.z, 0.4f, 1e-4f);
    EXPECT_LT(hi.x, 0.3f) << "the hub stands a little proud of the tyre, no more";
    EXPECT_NEAR(lo.x, -hi.x, 1e-5f);
    // Colours are compared exactly, so the mesh must carry the given values unchanged.
    auto has = [&](eng::Vec4 colour) {
        return std::find(wheel.colors.begin(), wheel.colors.end(), colour) != wheel.colors.end();
    };
    EXPECT_TRUE(has(tyre));
    EXPECT_TRUE(has(rim));
}

} // namespace
