#include "scenes/CityScene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include "../platform/WorldFixture.h"

namespace {

using eng::Vec3;

// The mesh of a part of the city ("Ground", "Buildings"), or null.
const eng::Mesh* part(const eng::World& world, const char* name) {
    eng::GameObject* city = world.find("City");
    eng::GameObject* object = city ? city->findChild(name) : nullptr;
    return object ? object->getComponent<eng::MeshRenderer>()->mesh.get() : nullptr;
}

// A backdrop moved off the origin keeps every part of it together, and the plain one is the
// buildings alone: no sun, no ground, no shop fronts, standing straight on y 0.
TEST(CityBackdrop, StandsAtItsOffsetWithTheStreetsOrAsPlainBlocks) {
    const CityLayout layout = CityLayout::generate(7031, 3);
    const Vec3 offset{5.0f, 0.0f, 100.0f};
    const struct {
        bool streets, lit;
        float base;
    } cases[] = {{true, true, 0.15f}, {false, false, 0.0f}};
    for (const auto& c : cases) {
        eng::World home, moved;
        buildCityBackdrop(home, layout, {.streets = c.streets, .lit = c.lit});
        buildCityBackdrop(moved, layout, {.offset = offset, .streets = c.streets, .lit = c.lit});
        EXPECT_EQ(moved.find("Sun") != nullptr, c.lit) << c.streets;

        const eng::Mesh* buildings = part(moved, "Buildings");
        ASSERT_NE(buildings, nullptr) << c.streets;
        const auto [low, high] = buildings->bounds();
        const auto [homeLow, homeHigh] = part(home, "Buildings")->bounds();
        EXPECT_NEAR(glm::length(low - homeLow - offset), 0.0f, 1e-3f) << c.streets;
        EXPECT_NEAR(glm::length(high - homeHigh - offset), 0.0f, 1e-3f) << c.streets;
        // The ground floors are the shop fronts' on the streets.
        const eng::Mesh* lowest = c.streets ? part(moved, "ShopFronts") : buildings;
        ASSERT_NE(lowest, nullptr);
        EXPECT_NEAR(lowest->bounds().first.y, c.base, 1e-4f)
            << "on the pavements, or straight on the ground";

        const eng::Mesh* ground = part(moved, "Ground");
        EXPECT_EQ(ground != nullptr, c.streets);
        if (ground) {
            const Vec3 middle = (ground->bounds().first + ground->bounds().second) * 0.5f;
            EXPECT_NEAR(middle.x, offset.x, 1e-3f);
            EXPECT_NEAR(middle.z, offset.z, 1e-3f);
        } else {
            EXPECT_EQ(buildings->triangleCount(), layout.buildings.size() * 12u) << "plain boxes";
        }
    }
}

} // namespace
