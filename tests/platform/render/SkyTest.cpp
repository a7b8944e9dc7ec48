// The sky drawn through the real renderer into an offscreen context.
#include "platform/render/Sky.h"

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

constexpr int kSize = 128;

eng::Vec3 pixel(const eng::RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
    return eng::Vec3(p[0], p[1], p[2]) / 255.0f;
}

// A red box in the middle of a view across the horizon, the sun ahead and high: the box hides
// the sky, the sky covers every other pixel (not one keeps the clear colour), darker and bluer
// at the zenith than at the horizon, and brightest round the sun.
// A see-through pane in front of the sky still shows the sky through it.
TEST(Sky, FillsWhatNothingCoversAndStaysBehindTheScene) {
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
    const eng::Vec3 clear{0.0f, 1.0f, 0.0f};
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* sun = world.createObject("Sun");
        // Shining towards the camera from ahead, 20 degrees up: the glow is in the view.
        sun->transform().setEulerAngles({20.0f, 180.0f, 0.0f});
        sun->addComponent<eng::Light>()->shadows = false;
        auto* sky = sun->addComponent<eng::Sky>();
        sky->zenith = {0.1f, 0.2f, 0.6f};
        sky->horizon = {0.5f, 0.4f, 0.3f};
        sky->glow = {0.4f, 0.3f, 0.1f};
        eng::GameObject* view = world.createObject("MainCamera");
        auto* camera = view->addComponent<eng::Camera>();
        camera->fieldOfView = 90.0f;
        camera->clearColor = eng::Vec4(clear, 1.0f);
        eng::GameObject* box = world.createObject("box");
        box->transform().setPosition({0.0f, 0.0f, 10.0f});
        box->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(eng::Vec3(2.0f))),
                                             eng::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
        eng::GameObject* pane = world.createObject("pane");
        pane->transform().setPosition({-6.0f, 4.0f, 10.0f});
        pane->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh({2.0f, 2.0f, 0.1f})),
                                              eng::Vec4(1.0f, 1.0f, 1.0f, 0.3f));
    }
    for (int i = 0; i < 2; ++i) {
        world.runFrame(1.0 / 60.0);
        context->finish();
    }
    const eng::RgbaImage image = renderer->readPixels();
    const int middle = kSize / 2;
    const eng::Vec3 box = pixel(image, middle, middle);
    EXPECT_GT(box.r, box.g + box.b + 0.1f) << "the box, not the sky over it";
    // The clear colour is pure green; the sky always has red and blue in it.
    auto cleared = [](eng::Vec3 c) { return c.r < 0.05f && c.b < 0.05f; };
    for (int y = 0; y < kSize; y += 8) {
        for (int x = 0; x < kSize; x += 8) {
            EXPECT_FALSE(cleared(pixel(image, x, y))) << "the clear colour at " << x << "," << y;
        }
    }
    const eng::Vec3 zenith = pixel(image, middle, 0), horizon = pixel(image, 4, middle + 4);
    EXPECT_GT(zenith.b - zenith.r, horizon.b - horizon.r) << "bluer towards the zenith";
    // The sun stands 20 degrees up straight ahead: at 90 degrees of view, ~0.36 of the way up.
    const eng::Vec3 sun = pixel(image, middle, middle - static_cast<int>(0.36f * middle));
    EXPECT_GT(sun.r, horizon.r + 0.1f) << "the glow round the sun";
    const eng::Vec3 behindPane = pixel(image, middle - static_cast<int>(0.6f * middle),
                                       middle - static_cast<int>(0.4f * middle));
    EXPECT_GT(behindPane.b, 0.1f) << "the sky, not the clear colour, behind a see-through pane";
    EXPECT_GT(behindPane.r, 0.1f);
    renderer->releaseGpu();
}

} // namespace
