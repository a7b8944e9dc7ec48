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

#include <algorithm>
#include <functional>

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

// A box facing the sun, 3 m above a ground that only receives (clear of the walls' darkening
// near the ground), seen from the sunny side, drawn at a preset's quality: the window's
// picture once the frame is done.
struct LitBox {
    std::unique_ptr<eng::OffscreenContext> context;
    eng::World world;
    eng::Renderer* renderer = nullptr;
    eng::Camera* camera = nullptr;
    eng::RgbaImage image;

    // False (the test skips) where no offscreen context can be opened.
    bool draw(const eng::GraphicsQuality& quality, eng::Vec3 sunAngles, eng::Vec3 boxAngles,
              std::string& error, eng::Vec3 eye = {0.0f, 7.0f, -14.0f},
              eng::Vec3 target = {0.0f, 5.0f, 0.0f}) {
        context = eng::OffscreenContext::open(kSize, kSize, /*gles=*/false, error);
        if (!context) {
            return false;
        }
        eng::Log::setEcho(false);
        world.services().screenSize = context->size();
        eng::RendererSettings settings;
        settings.quality = quality;
        renderer = world.addSystem<eng::Renderer>(settings);
        {
            eng::World::BuildScope scope(world);
            eng::GameObject* sun = world.createObject("Sun");
            sun->transform().setEulerAngles(sunAngles);
            auto* light = sun->addComponent<eng::Light>();
            light->shadowStrength = 1.0f; // acne at full strength: black specks
            eng::GameObject* view = world.createObject("MainCamera");
            view->transform().setPosition(eye);
            view->transform().lookAt(target);
            camera = view->addComponent<eng::Camera>();
            auto* ground = world.createObject("Ground")->addComponent<eng::MeshRenderer>(
                eng::share(eng::planeMesh({80.0f, 80.0f})), eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
            ground->castShadows = false;
            eng::GameObject* box = world.createObject("box");
            box->transform().setPosition({0.0f, 5.0f, 0.0f});
            box->transform().setEulerAngles(boxAngles);
            box->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(eng::Vec3(4.0f))),
                                                 eng::Vec4(0.9f, 0.9f, 0.9f, 1.0f));
        }
        for (int i = 0; i < 2; ++i) {
            world.runFrame(1.0 / 60.0);
            context->finish();
        }
        image = renderer->readPixels();
        return true;
    }
    ~LitBox() {
        if (renderer) {
            renderer->releaseGpu();
        }
    }
};

// The faces turned to the sun are evenly lit at every preset, the sun high or grazing them:
// no face meets its own depth on the map's coarser grid and darkens in specks or bands
// (the blotches robots carried). Box faces are flat, so their pixels should all match.
TEST(ShadowPass, FacesTurnedToTheSunCarryNoSpecksOfTheirOwnShadow) {
    const struct {
        const char* preset;
        eng::GraphicsPreset value;
        eng::Vec3 sun, box;
    } cases[] = {
        {"high, sun behind the camera", eng::GraphicsPreset::High, {35.0f, 10.0f, 0.0f}, {}},
        {"high, sun grazing the front", eng::GraphicsPreset::High, {20.0f, 70.0f, 0.0f}, {}},
        {"high, box turned", eng::GraphicsPreset::High, {40.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}},
        {"low, sun grazing the front", eng::GraphicsPreset::Low, {20.0f, 70.0f, 0.0f}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        LitBox scene;
        std::string error;
        eng::GraphicsQuality quality = eng::qualityOf(c.value);
        quality.renderScale = 1.0f; // every pixel of the picture is a pixel of the scene
        if (!scene.draw(quality, c.sun, c.box, error)) {
            GTEST_SKIP() << "no offscreen context here: " << error;
        }
        // The box's front face (towards the camera), in from its edges.
        int darkest = 1000, brightest = 0;
        for (float x = -1.5f; x <= 1.5f; x += 0.25f) {
            for (float y = -1.5f; y <= 1.5f; y += 0.25f) {
                const eng::Vec3 local{x, y, -2.0f};
                const eng::Vec3 onFace =
                    scene.world.find("box")->transform().localToWorld() * eng::Vec4(local, 1.0f);
                const int b = brightnessAt(scene.image, *scene.camera, onFace);
                darkest = std::min(darkest, b);
                brightest = std::max(brightest, b);
            }
        }
        EXPECT_GT(brightest, 150) << "the face is in the sun";
        EXPECT_LE(brightest - darkest, 6) << "specks of self-shadow on a flat, sunny face";
    }
}

// A shadow's edge on the ground fades over a few pixels at the soft presets; "low" keeps its
// single hard lookup.
TEST(ShadowPass, SoftPresetsFadeTheShadowsEdgeAndLowKeepsItHard) {
    const struct {
        eng::GraphicsPreset preset;
        int atLeast, atMost; // pixels between lit and shadowed along a line across the edge
    } cases[] = {{eng::GraphicsPreset::High, 4, 30}, {eng::GraphicsPreset::Low, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(eng::presetName(c.preset)));
        LitBox scene;
        std::string error;
        eng::GraphicsQuality quality = eng::qualityOf(c.preset);
        quality.renderScale = 1.0f;
        // The sun travels along +X at 50 degrees: the box's shadow lies on the ground from
        // x = 0.5 to 8, between z = -2 and 2. The camera looks down at its near side edge.
        if (!scene.draw(quality, {50.0f, 90.0f, 0.0f}, {}, error, {3.5f, 9.0f, -9.0f},
                        {3.5f, 0.0f, -2.0f})) {
            GTEST_SKIP() << "no offscreen context here: " << error;
        }
        const eng::Vec3 from =
            scene.camera->worldToScreenPoint({3.5f, 0.0f, -3.2f}, eng::Vec2(kSize));
        const eng::Vec3 to =
            scene.camera->worldToScreenPoint({3.5f, 0.0f, -0.8f}, eng::Vec2(kSize));
        std::vector<int> row;
        for (int y = static_cast<int>(std::min(from.y, to.y));
             y <= static_cast<int>(std::max(from.y, to.y)); ++y) {
            const std::uint8_t* p =
                &scene.image
                     .pixels[(static_cast<std::size_t>(y) * kSize + static_cast<int>(from.x)) * 4];
            row.push_back(p[0] + p[1] + p[2]);
        }
        const auto [darkest, brightest] = std::minmax_element(row.begin(), row.end());
        ASSERT_GT(*brightest - *darkest, 60) << "the line crosses the shadow's edge";
        const int between = static_cast<int>(std::count_if(
            row.begin(), row.end(), [&](int b) { return b > *darkest + 8 && b < *brightest - 8; }));
        EXPECT_GE(between, c.atLeast);
        EXPECT_LE(between, c.atMost);
    }
}

} // namespace
