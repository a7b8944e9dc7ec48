// Two towers of the city drawn through the real renderer: their walls show windows, and the
// one that lights more of its windows glows in more places at night. Without a display the
// test runs itself again under Xvfb with Mesa's software renderer.
#include "scenes/BuildingMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "scenes/CityMaterials.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/XvfbRerun.h"
#include "tests/platform/render/TestWindow.h"

namespace {

using eng::Vec3;

float brightness(const eng::RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
}

TEST(BuildingMeshes, WallsShowWindowsAndTheirLightsFollowEachBuildingsShare) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    auto window = openTestWindow(320, 240, error);
    ASSERT_TRUE(window) << error;
    eng::World world;
    world.services().screenSize = window->drawableSize();
    auto* renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
    ASSERT_TRUE(renderer->ready());
    {
        eng::World::BuildScope scope(world);
        CityLayout city;
        city_materials::define(world.services().materials, city);
        // Left a tower with few windows lit, right one with nearly all; the same grey, so
        // their lights alone tell them apart.
        const eng::Vec4 grey{0.7f, 0.7f, 0.7f, 1.0f};
        city.buildings = {{{-8.0f, 0.0f, 0.0f}, {12.0f, 40.0f, 12.0f}, grey, 0.1f},
                          {{8.0f, 0.0f, 0.0f}, {12.0f, 40.0f, 12.0f}, grey, 0.95f}};
        BuildingMeshes meshes = buildBuildingMeshes(city.buildings, Vec3(0.0f), 0.0f);
        world.createObject("MainCamera")->transform().setPosition({0.0f, 20.0f, -30.0f});
        world.find("MainCamera")->addComponent<eng::Camera>()->clearColor = {0, 0, 0, 1};
        world.createObject("Buildings")
            ->addComponent<eng::MeshRenderer>(eng::share(std::move(meshes.facades)))
            ->texture = city_materials::kFacade;
    }
    auto frame = [&](float emissive) {
        renderer->setEmissiveScale(emissive);
        world.runFrame(1.0 / 60.0);
        return renderer->readPixels();
    };
    const eng::RgbaImage day = frame(0.0f);
    const eng::RgbaImage night = frame(1.0f);
    ASSERT_EQ(day.width, 320);

    // By day a wall is glass and wall, not one flat colour: dark panes and pale stone.
    int dark = 0, pale = 0, glowing[2] = {0, 0};
    const int top = 30, bottom = 210; // rows well inside both towers
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < day.width; ++x) {
            const bool onTower = (x > 30 && x < 150) || (x > 170 && x < 290);
            if (!onTower) {
                continue;
            }
            const float b = brightness(day, x, y);
            dark += b < 0.25f ? 1 : 0;
            pale += b > 0.45f ? 1 : 0;
            glowing[x < 160 ? 0 : 1] += brightness(night, x, y) - b > 0.3f ? 1 : 0;
        }
    }
    const int area = 2 * 120 * (bottom - top);
    EXPECT_GT(dark, area / 10) << "panes";
    EXPECT_GT(pale, area / 5) << "walls";
    // At night the share of lit windows shows: several times as many glowing pixels on the
    // right as on the left.
    EXPECT_GT(glowing[1], area / 10);
    EXPECT_GT(glowing[1], 3 * glowing[0]);
    renderer->releaseGpu();
    eng::Log::setEcho(true);
}

// The lit share differs from building to building across the city, so no two streets look
// alike at night.
TEST(BuildingMeshes, TheCitysBuildingsLightDifferentSharesOfTheirWindows) {
    const CityLayout city = CityLayout::generate(7031, 4);
    float lowest = 1.0f, highest = 0.0f;
    for (const CityLayout::Building& b : city.buildings) {
        lowest = std::min(lowest, b.litShare);
        highest = std::max(highest, b.litShare);
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    const BuildingMeshes meshes = buildBuildingMeshes(city.buildings, Vec3(0.0f), 0.15f);
    // Each building's share rides on its walls' vertex alpha, where the shader reads it.
    ASSERT_EQ(meshes.facades.colors.size(), city.buildings.size() * 16u);
    for (std::size_t i = 0; i < city.buildings.size(); ++i) {
        EXPECT_FLOAT_EQ(meshes.facades.colors[i * 16].a, city.buildings[i].litShare);
    }
}

} // namespace
