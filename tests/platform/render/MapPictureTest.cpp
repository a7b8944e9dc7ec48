// The map picture drawn through the real renderer in a window, read back through the user
// interface that shows it. Without a display the test runs itself again under Xvfb.
#include "platform/render/MapPicture.h"
#include "platform/UiDrawSource.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/XvfbRerun.h"
#include "tests/platform/render/TestWindow.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

class ShowsPicture final : public eng::EngineSystem, public eng::UiDrawSource {
public:
    const eng::UiDrawList& drawList(eng::World&, Vec2) override { return list; }
    eng::UiDrawList list;
};

struct Rgb {
    int r, g, b;
};

Rgb pixel(const eng::RgbaImage& image, Vec2 at) {
    const auto x = static_cast<std::size_t>(at.x), y = static_cast<std::size_t>(at.y);
    const std::uint8_t* p = &image.pixels[(y * static_cast<std::size_t>(image.width) + x) * 4];
    return {p[0], p[1], p[2]};
}

eng::GameObject* box(eng::World& world, const char* name, eng::GameObject* parent, Vec3 at,
                     Vec4 colour) {
    eng::GameObject* b = world.createObject(name, parent);
    b->transform().setPosition(at);
    b->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh({16.0f, 4.0f, 16.0f})), colour);
    return b;
}

// The window: the picture as it is on the left half, turned a quarter on the right half (the
// picture's west edge at the top, as a map whose camera faces west shows it).
TEST(MapPicture, IsDrawnOnceFromAboveWithTheMeshesUnderItsObjectOnly) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    auto window = openTestWindow(256, 128, error);
    ASSERT_TRUE(window) << error;

    eng::World world;
    world.services().screenSize = window->drawableSize();
    auto* ui = world.addSystem<ShowsPicture>();
    auto* renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
    ASSERT_TRUE(renderer->ready());
    eng::MapPicture* picture = nullptr;
    eng::GameObject* red = nullptr;
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* city = world.createObject("City");
        picture = city->addComponent<eng::MapPicture>();
        picture->targetTexture = "cityMap";
        picture->size = 64;
        picture->areaMin = Vec2(-50.0f);
        picture->areaMax = Vec2(50.0f);
        picture->clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
        eng::GameObject* block = world.createObject("Block", city);
        red = box(world, "NorthEast", block, {25.0f, 0.0f, 25.0f}, {1.0f, 0.1f, 0.1f, 1.0f});
        box(world, "SouthWest", city, {-25.0f, 0.0f, -25.0f}, {0.1f, 1.0f, 0.1f, 1.0f});
        // Not part of the city: never on its picture.
        box(world, "Car", nullptr, {25.0f, 0.0f, -25.0f}, {0.1f, 0.1f, 1.0f, 1.0f});
    }
    eng::UiQuad straight;
    straight.min = {0.0f, 0.0f};
    straight.max = {128.0f, 128.0f};
    straight.source = eng::UiQuad::Source::Camera;
    straight.resource = "cityMap";
    eng::UiQuad turned = straight;
    turned.min = {128.0f, 0.0f};
    turned.max = {256.0f, 128.0f};
    turned.uvCorners =
        std::array<Vec2, 4>{Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f)};
    ui->list.quads = {straight, turned};

    // Where a world point shows in the left half, as the map's own arithmetic places it.
    auto onLeft = [&](Vec3 point) { return picture->uvOf(point) * 128.0f; };
    const Vec3 northEast{25.0f, 0.0f, 25.0f}, southWest{-25.0f, 0.0f, -25.0f},
        southEast{25.0f, 0.0f, -25.0f}, northWest{-25.0f, 0.0f, 25.0f};
    world.runFrame(1.0 / 60.0);
    world.runFrame(1.0 / 60.0);
    eng::RgbaImage image = renderer->readPixels();
    const Rgb ne = pixel(image, onLeft(northEast)), sw = pixel(image, onLeft(southWest));
    const Rgb se = pixel(image, onLeft(southEast)), nw = pixel(image, onLeft(northWest));
    EXPECT_GT(ne.r, 2 * ne.g) << "north-east at the top right, its child's child included";
    EXPECT_GT(sw.g, 2 * sw.r) << "south-west at the bottom left";
    EXPECT_LT(se.b, 20) << "a mesh outside the picture's object is not on it";
    EXPECT_LT(nw.r + nw.g + nw.b, 20) << "the clear colour where nothing stands";
    // Turned: the picture's south-west corner at the top left of the right half, north-east
    // at its bottom right.
    const Rgb turnedSw = pixel(image, {160.0f, 32.0f}), turnedNe = pixel(image, {224.0f, 96.0f});
    EXPECT_GT(turnedSw.g, 2 * turnedSw.r);
    EXPECT_GT(turnedNe.r, 2 * turnedNe.g);

    // Drawn once: a moved block stays where it was on the picture until it is drawn again.
    red->transform().setPosition(northWest);
    world.runFrame(1.0 / 60.0);
    image = renderer->readPixels();
    EXPECT_GT(pixel(image, onLeft(northEast)).r, 200);
    EXPECT_LT(pixel(image, onLeft(northWest)).r, 20);
    picture->redraw();
    world.runFrame(1.0 / 60.0);
    image = renderer->readPixels();
    EXPECT_LT(pixel(image, onLeft(northEast)).r, 20);
    EXPECT_GT(pixel(image, onLeft(northWest)).r, 200);
    renderer->releaseGpu();
}

} // namespace
