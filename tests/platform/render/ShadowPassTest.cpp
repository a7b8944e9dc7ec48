// Draws a small scene through the real renderer into an offscreen context and reads the
// shadows back from the ground.
#include "platform/render/ShadowPass.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 256;

// The brightness of the window pixel that shows `world` through `camera`.
int brightnessAt(const eng::RgbaImage& image, const eng::Camera& camera, eng::Vec3 world) {
    const eng::Vec4 clip =
        camera.projectionMatrix(1.0f) * camera.viewMatrix() * eng::Vec4(world, 1.0f);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kSize); // top row first
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
    return p[0] + p[1] + p[2];
}

// Two boxes float above a ground that only receives, the sun at 45 degrees throws their shadows
// 6 m along +Z. Only the far sides of the casters reach the map, and a mirrored box (scaled by
// -1) has its triangles turned over, so it must still cast.
TEST(ShadowPass, ClosedCastersAndMirroredOnesShadowAGroundThatOnlyReceives) {
    std::string error;
    auto context = eng::OffscreenContext::open(kSize, kSize, /*gles=*/false, error);
    if (!context) {
        GTEST_SKIP() << "no offscreen context here: " << error;
    }
    eng::Log::setEcho(false);
    eng::World world;
    world.services().screenSize = context->size();
    auto* renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
    ASSERT_TRUE(renderer->ready());
    eng::Camera* camera = nullptr;
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* sun = world.createObject("Sun");
        sun->transform().setEulerAngles({45.0f, 0.0f, 0.0f});
        sun->addComponent<eng::Light>();
        eng::GameObject* view = world.createObject("MainCamera");
        view->transform().setPosition({0.0f, 30.0f, 3.0f});
        view->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        camera = view->addComponent<eng::Camera>();
        auto* ground = world.createObject("Ground")->addComponent<eng::MeshRenderer>(
            eng::share(eng::planeMesh({60.0f, 60.0f})), eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
        ground->castShadows = false;
        const auto box = eng::share(eng::boxMesh(eng::Vec3(3.0f)));
        eng::GameObject* plain = world.createObject("plain");
        plain->transform().setPosition({-5.0f, 6.0f, 0.0f});
        plain->addComponent<eng::MeshRenderer>(box, eng::Vec4(0.2f, 0.2f, 0.9f, 1.0f));
        eng::GameObject* mirrored = world.createObject("mirrored");
        mirrored->transform().setPosition({5.0f, 6.0f, 0.0f});
        mirrored->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
        mirrored->addComponent<eng::MeshRenderer>(box, eng::Vec4(0.2f, 0.2f, 0.9f, 1.0f));
    }
    for (int i = 0; i < 2; ++i) {
        world.runFrame(1.0 / 60.0);
        context->finish();
    }
    const eng::RgbaImage image = renderer->readPixels();
    const int open = brightnessAt(image, *camera, {0.0f, 0.0f, 6.0f});
    EXPECT_LT(brightnessAt(image, *camera, {-5.0f, 0.0f, 6.0f}), open * 3 / 4) << "plain box";
    EXPECT_LT(brightnessAt(image, *camera, {5.0f, 0.0f, 6.0f}), open * 3 / 4) << "mirrored box";
    // The ground itself never darkens the ground.
    EXPECT_EQ(brightnessAt(image, *camera, {-12.0f, 0.0f, 12.0f}), open);
    renderer->releaseGpu();
}

} // namespace
