/*
 * Checks the guns' meshes and names by index, reading the mesh data directly without building a
 * scene. The tests cover a mesh being made once and reused, each gun's size, the palette the guns
 * have in common, and what an index outside the range gives. Colours are compared as exact float
 * values, so a shared colour must be stored identically in every gun.
 */
#include "scenes/guns/GunModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kGuns = 5;

using Colour = std::tuple<float, float, float>;

// Alpha is ignored, and vertices of the same colour collapse into one entry.
std::set<Colour> coloursOf(const eng::Mesh& mesh) {
    std::set<Colour> colours;
    for (const eng::Vec4& c : mesh.colors) {
        colours.insert({c.r, c.g, c.b});
    }
    return colours;
}

TEST(GunModels, EachGunIsItsOwnMergedModelMadeOnce) {
    for (int a = 0; a < kGuns; ++a) {
        const eng::MeshPtr& mesh = gunModelMesh(a);
        ASSERT_TRUE(mesh) << a;
        EXPECT_GT(mesh->triangleCount(), 100u) << "gun " << a << " is more than a few boxes";
        EXPECT_EQ(mesh->colors.size(), mesh->vertexCount()) << a;
        EXPECT_EQ(gunModelMesh(a).get(), mesh.get()) << "gun " << a << " is made once";
        for (int b = a + 1; b < kGuns; ++b) {
            const auto [loA, hiA] = mesh->bounds();
            const auto [loB, hiB] = gunModelMesh(b)->bounds();
            // Compares extents, not positions, so moving a mesh does not make it count as
            // different: sizes (0.1, 0.2, 0.80) and (0.1, 0.2, 0.81) are only 0.01 apart and fail.
            EXPECT_GT(eng::distance(hiA - loA, hiB - loB), 0.02f)
                << "guns " << a << " and " << b << " have the same outline";
        }
    }
}

// The guns read as one set: the metal every gun shows, and one colour that only it shows.
TEST(GunModels, TheGunsShareTheirMetalAndEachHasOneAccentOfItsOwn) {
    std::vector<std::set<Colour>> colours;
    for (int g = 0; g < kGuns; ++g) {
        colours.push_back(coloursOf(*gunModelMesh(g)));
    }
    // Starts with the first gun's colours and strikes out each one that some gun lacks, which
    // leaves the colours common to all.
    std::set<Colour> shared = colours[0];
    for (const auto& each : colours) {
        std::erase_if(shared, [&](const Colour& c) { return !each.contains(c); });
    }
    EXPECT_EQ(shared.size(), 3u) << "steel, gunmetal and black";
    for (int g = 0; g < kGuns; ++g) {
        int own = 0;
        for (const Colour& c : colours[static_cast<std::size_t>(g)]) {
            if (shared.contains(c)) {
                continue;
            }
            ++own;
            for (int other = 0; other < kGuns; ++other) {
                EXPECT_TRUE(other == g || !colours[static_cast<std::size_t>(other)].contains(c))
                    << "guns " << g << " and " << other << " share an accent";
            }
        }
        // With three shared colours and one accent, a gun's mesh holds exactly four distinct
        // colours.
        EXPECT_EQ(own, 1) << "gun " << g;
    }
}

TEST(GunModels, AStoredValueOutsideTheGunsGivesTheFirstGun) {
    // 0 and 4 are the two ends of the valid range; 5 and -1 lie just outside it and both fall back
    // to the first gun.
    const struct {
        int tankSelected;
        const char* name;
    } cases[] = {{0, "Gun1Model"}, {4, "Gun5Model"}, {5, "Gun1Model"}, {-1, "Gun1Model"}};
    for (const auto& c : cases) {
        EXPECT_EQ(gunModelName(c.tankSelected), c.name) << c.tankSelected;
        EXPECT_EQ(gunModelMesh(c.tankSelected).get(),
                  gunModelMesh(gunModelIndex(c.tankSelected)).get())
            << c.tankSelected;
    }
}

} // namespace
