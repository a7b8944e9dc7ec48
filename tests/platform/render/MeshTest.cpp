/*
 * Checks the basic mesh builders, the merging of placed parts and the conversion to and from plain
 * triangle lists. The convex primitives share one parameterised test, which compares triangle
 * normals with centroids and vertex normals. The plane and the merged mesh have tests of their
 * own, because neither is a convex solid round the origin.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One primitive to build, with the largest distance from the origin that its vertices may have.
struct PrimitiveCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    std::string name;
    // Called inside the test body, so a mesh is built only when its own case runs.
    std::function<eng::Mesh()> build;
    float maxRadius; // no vertex lies further from the origin
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle is wound clockwise seen from outside: its geometric normal agrees with the
// vertex normals and points away from the centre (all primitives are convex).
TEST_P(Primitive, FacesPointOutwardsAndAttributesLineUp) {
    const eng::Mesh m = GetParam().build();
    // An empty mesh would pass the loops below without checking anything.
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.vertexCount());
    ASSERT_EQ(m.uvs.size(), m.vertexCount());
    ASSERT_EQ(m.colors.size(), m.vertexCount());
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const eng::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const eng::Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        const eng::Vec3 centroid = (a + b + c) / 3.0f;
        // The centroid doubles as the outward direction here, which holds only for a convex shape
        // with the origin inside it.
        EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
        EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
    }
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(m.positions[i]), GetParam().maxRadius + 1e-4f);
    }
}

// The radius limits are distances to the farthest corner or rim. The 2 x 4 x 6 box has half sizes
// 1, 2 and 3, and the cylinder's rim lies 1 out and 1 up, giving the square root of 2.
INSTANTIATE_TEST_SUITE_P(
    Meshes, Primitive,
    ::testing::Values(PrimitiveCase{"box",
                                    [] {
                                        return eng::boxMesh({2.0f, 4.0f, 6.0f});
                                    },
                                    glm::length(eng::Vec3(1.0f, 2.0f, 3.0f))},
                      PrimitiveCase{"cylinder", [] { return eng::cylinderMesh(1.0f, 2.0f, 12); },
                                    std::sqrt(2.0f)},
                      PrimitiveCase{"cone", [] { return eng::coneMesh(1.0f, 2.0f, 12); },
                                    std::sqrt(2.0f)},
                      PrimitiveCase{"sphere", [] { return eng::sphereMesh(1.5f, 10, 8); }, 1.5f}),
    [](const auto& param) { return param.param.name; });

TEST(Mesh, PlaneFacesUpAndSphereTouchesItsRadius) {
    const eng::Mesh plane = eng::planeMesh({10.0f, 4.0f}, {5.0f, 2.0f});
    ASSERT_EQ(plane.triangleCount(), 2u);
    const eng::Vec3 face = glm::cross(plane.positions[1] - plane.positions[0],
                                      plane.positions[2] - plane.positions[0]);
    EXPECT_GT(face.y, 0.0f);
    // The plane is centred, so a size of 10 x 4 ends at x = 5 and z = 2, with no height.
    EXPECT_EQ(plane.bounds().second, eng::Vec3(5.0f, 0.0f, 2.0f));
    EXPECT_EQ(plane.uvs[2], eng::Vec2(5.0f, 2.0f)) << "the texture repeats as asked";

    // The range refers to a member of a temporary mesh, which keeps the whole mesh alive until the
    // loop ends.
    for (const eng::Vec3& p : eng::sphereMesh(2.0f).positions) {
        EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
    }
}

TEST(Mesh, MergedPartsKeepPlaceColourAndOutwardFaces) {
    eng::MeshMerger city;
    const eng::Mesh block = eng::boxMesh(eng::Vec3(2.0f));
    city.add(block, glm::translate(eng::Mat4(1.0f), {10.0f, 1.0f, 0.0f}), {1, 0, 0, 1});
    // A mirrored part must still face outwards.
    city.add(block, glm::scale(glm::translate(eng::Mat4(1.0f), {-10.0f, 1.0f, 0.0f}), {-1, 1, 1}),
             {0, 0, 1, 1});
    const eng::Mesh& m = city.mesh();
    ASSERT_EQ(m.vertexCount(), 2 * block.vertexCount());
    ASSERT_EQ(m.triangleCount(), 2 * block.triangleCount());
    // A block reaches 1 from its centre. Centres at x = 10 and x = -10 with y = 1 therefore give x
    // from -11 to 11 and y from 0 to 2.
    EXPECT_EQ(m.bounds().first, eng::Vec3(-11.0f, 0.0f, -1.0f));
    EXPECT_EQ(m.bounds().second, eng::Vec3(11.0f, 2.0f, 1.0f));
    // Parts are appended in the order they were added, so the first vertex is red and the last is
    // blue.
    EXPECT_EQ(m.colors.front(), eng::Vec4(1, 0, 0, 1));
    EXPECT_EQ(m.colors.back(), eng::Vec4(0, 0, 1, 1));
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const eng::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // The merged mesh is not convex as a whole, so outwards is measured from the centre of the
        // triangle's own block. The sign of x tells the blocks apart, as neither comes near x = 0.
        const eng::Vec3 centre = a.x > 0 ? eng::Vec3(10, 1, 0) : eng::Vec3(-10, 1, 0);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[i]]), 0.0f);
    }

    // Physics and navigation reuse the same triangles, and a flat-shaded mesh comes back.
    const eng::TriangleMesh tris = m.triangles();
    EXPECT_EQ(tris.triangleCount(), m.triangleCount());
    const eng::Mesh back = eng::meshFromTriangles(eng::boxTriangles(eng::Vec3(2.0f)));
    // Six sides of two triangles.
    EXPECT_EQ(back.triangleCount(), 12u);
    for (std::size_t i = 0; i < back.vertexCount(); ++i) {
        EXPECT_GT(glm::dot(back.normals[i], back.positions[i]), 0.0f);
    }

    // Merging with an identity matrix leaves the shape in place, so the revision is what tells the
    // two meshes apart.
    const auto before = m.revision();
    eng::MeshMerger more;
    more.add(m, eng::Mat4(1.0f));
    EXPECT_NE(more.mesh().revision(), before) << "a changed mesh is uploaded again";
}

} // namespace
