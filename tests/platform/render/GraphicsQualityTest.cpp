// The renderer under each preset's settings, drawn into an offscreen context: the lean shader's
// variants, the shadow map's square, the render scale under a full-size user interface, the
// texture cameras' rate, the particles' share and the tyre marks' one draw.
#include "platform/render/GraphicsPreset.h"

#include "platform/Log.h"
#include "platform/UiDrawSource.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkidMarks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kSize = 256;

class Ui final : public eng::EngineSystem, public eng::UiDrawSource {
public:
    const eng::UiDrawList& drawList(eng::World&, eng::Vec2) override { return list; }
    eng::UiDrawList list;
};

class GraphicsQuality : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = eng::OffscreenContext::open(kSize, kSize, /*gles=*/false, error);
        if (!context) {
            GTEST_SKIP() << "no offscreen context here: " << error;
        }
        eng::Log::setEcho(false);
        world.services().screenSize = context->size();
        renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
        ASSERT_TRUE(renderer->ready());
    }
    void TearDown() override {
        if (renderer) {
            renderer->releaseGpu();
        }
    }
    // A sun at 45 degrees, a camera looking straight down from 30 m and a ground that only
    // receives.
    void buildGround(float shadowDistance) {
        eng::World::BuildScope scope(world);
        eng::GameObject* sun = world.createObject("Sun");
        sun->transform().setEulerAngles({45.0f, 0.0f, 0.0f});
        sun->addComponent<eng::Light>()->shadowDistance = shadowDistance;
        eng::GameObject* view = world.createObject("MainCamera");
        view->transform().setPosition({0.0f, 30.0f, 3.0f});
        view->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        camera = view->addComponent<eng::Camera>();
        auto* ground = world.createObject("Ground")->addComponent<eng::MeshRenderer>(
            eng::share(eng::planeMesh({80.0f, 80.0f})), eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
        ground->castShadows = false;
    }
    eng::GameObject* box(const std::string& name, eng::Vec3 at, eng::Vec3 size) {
        eng::World::BuildScope scope(world);
        eng::GameObject* b = world.createObject(name);
        b->transform().setPosition(at);
        b->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(size)),
                                           eng::Vec4(0.2f, 0.2f, 0.9f, 1.0f));
        return b;
    }
    void draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.runFrame(1.0 / 60.0);
            context->finish();
        }
    }
    int brightnessAt(const eng::RgbaImage& image, eng::Vec3 at) const {
        const eng::Vec4 clip =
            camera->projectionMatrix(1.0f) * camera->viewMatrix() * eng::Vec4(at, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize);
        const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kSize);
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
        return p[0] + p[1] + p[2];
    }

    std::unique_ptr<eng::OffscreenContext> context;
    eng::World world;
    eng::Renderer* renderer = nullptr;
    eng::Camera* camera = nullptr;
};

// A wall far longer than the shadow map is wide throws one long stripe across the view: inside
// the map's square the stripe is dark, beyond its sides the ground is lit as if no wall stood
// there, on every preset (the lookup has no test, so a factor must do that work).
TEST_F(GraphicsQuality, EveryPresetShadowsInsideTheMapsSquareAndLightsEverythingBeyondIt) {
    // The light's reach 28 m: the map's square is 17-28 m wide across the view, which is 35 m.
    buildGround(28.0f);
    box("wall", {0.0f, 6.0f, 10.0f}, {100.0f, 3.0f, 3.0f});
    for (eng::GraphicsPreset preset :
         {eng::GraphicsPreset::Low, eng::GraphicsPreset::Medium, eng::GraphicsPreset::High}) {
        const std::string name(eng::presetName(preset));
        renderer->setQuality(eng::qualityOf(preset));
        draw(2);
        const eng::RgbaImage image = renderer->readPixels();
        const int beyond = brightnessAt(image, {15.0f, 0.0f, 16.0f});
        const int open = brightnessAt(image, {15.0f, 0.0f, -6.0f});
        EXPECT_LT(brightnessAt(image, {0.0f, 0.0f, 16.0f}), open * 3 / 4) << name;
        EXPECT_NEAR(beyond, open, 6) << name << ": beyond the map's side";
    }
}

TEST_F(GraphicsQuality, CastersFartherThanTheCasterDistanceAreLeftOutOfTheShadowMap) {
    buildGround(120.0f);
    box("near", {-5.0f, 6.0f, 0.0f}, eng::Vec3(3.0f)); // 25 m from the camera
    box("far", {0.0f, 6.0f, 40.0f}, eng::Vec3(3.0f));  // 44 m
    eng::GraphicsQuality all = eng::qualityOf(eng::GraphicsPreset::High);
    renderer->setQuality(all);
    draw();
    const int everyCaster = renderer->stats().drawCalls;
    eng::GraphicsQuality near = all;
    near.casterDistance = 35.0f;
    renderer->setQuality(near);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, everyCaster - 1) << "the far box casts no more";
    const eng::RgbaImage image = renderer->readPixels();
    EXPECT_LT(brightnessAt(image, {-5.0f, 0.0f, 6.0f}),
              brightnessAt(image, {8.0f, 0.0f, -4.0f}) * 3 / 4)
        << "the near box still casts";
}

TEST_F(GraphicsQuality, DetailMeshesFartherThanTheDetailDistanceAreNotDrawn) {
    buildGround(120.0f);
    // All in the view of the camera 30 m up: one 24 m below it, two 27 m from it.
    for (eng::GameObject* b : {box("nearBench", {0.0f, 6.0f, 3.0f}, eng::Vec3(1.0f)),
                               box("farBench", {0.0f, 6.0f, 15.0f}, eng::Vec3(1.0f)),
                               box("farBuilding", {4.0f, 6.0f, 15.0f}, eng::Vec3(1.0f))}) {
        b->getComponent<eng::MeshRenderer>()->castShadows = false;
    }
    world.find("nearBench")->getComponent<eng::MeshRenderer>()->detail = true;
    world.find("farBench")->getComponent<eng::MeshRenderer>()->detail = true;
    eng::GraphicsQuality all = eng::qualityOf(eng::GraphicsPreset::High);
    renderer->setQuality(all);
    draw();
    const int everything = renderer->stats().drawCalls;
    eng::GraphicsQuality near = all;
    near.detailDistance = 25.0f;
    renderer->setQuality(near);
    draw();
    EXPECT_EQ(everything, 4) << "the ground and the three boxes";
    EXPECT_EQ(renderer->stats().drawCalls, everything - 1)
        << "only the far detail mesh is left out; the far building of no detail stays";
}

// The 3D view at half the window's size, stretched over it; the user interface over it at the
// window's own: a one-pixel line stays one pixel wide and sharp.
TEST_F(GraphicsQuality, BelowFullScaleTheViewShrinksAndTheUserInterfaceStaysSharp) {
    buildGround(120.0f);
    auto* ui = world.addSystem<Ui>();
    eng::UiQuad line;
    line.min = {101.0f, 0.0f};
    line.max = {102.0f, static_cast<float>(kSize)};
    line.color = {1.0f, 0.0f, 0.0f, 1.0f};
    ui->list.quads = {line};
    eng::GraphicsQuality half = eng::qualityOf(eng::GraphicsPreset::High);
    half.renderScale = 0.5f;
    renderer->setQuality(half);
    draw();
    EXPECT_EQ(renderer->stats().sceneSize, eng::Vec2(kSize / 2.0f));
    const eng::RgbaImage image = renderer->readPixels();
    auto red = [&](int x) { return image.pixels[(static_cast<std::size_t>(40) * kSize + x) * 4]; };
    auto green = [&](int x) {
        return image.pixels[(static_cast<std::size_t>(40) * kSize + x) * 4 + 1];
    };
    EXPECT_GT(red(101), 240);
    EXPECT_LT(green(101), 20);
    EXPECT_GT(green(100), 100) << "the ground beside the line";
    EXPECT_GT(green(102), 100);
    // A scale below a half is raised to it; at full scale the view draws on the window itself.
    half.renderScale = 0.1f;
    renderer->setQuality(half);
    EXPECT_EQ(renderer->quality().renderScale, 0.5f);
    renderer->setQuality(eng::qualityOf(eng::GraphicsPreset::High));
    draw();
    EXPECT_EQ(renderer->stats().sceneSize, eng::Vec2(static_cast<float>(kSize)));
}

TEST_F(GraphicsQuality, ATextureCameraDrawsOnEveryNthFrameAndTheParticlesByTheirShare) {
    buildGround(120.0f);
    eng::ParticleEmitter* blast = nullptr;
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* map = world.createObject("MiniMapCamera");
        map->transform().setPosition({0.0f, 50.0f, 0.0f});
        map->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        auto* c = map->addComponent<eng::Camera>();
        c->targetTexture = "map";
        c->targetWidth = c->targetHeight = 128;
        c->depth = -1.0f;
        eng::GameObject* effect = world.createObject("blast");
        effect->transform().setPosition({0.0f, 5.0f, 3.0f});
        blast = effect->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Explosion);
    }
    eng::GraphicsQuality q = eng::qualityOf(eng::GraphicsPreset::High);
    q.miniMapEvery = 3;
    q.particleDensity = 0.5f;
    renderer->setQuality(q);
    std::string drawn;
    for (int i = 0; i < 7; ++i) {
        draw();
        drawn += renderer->stats().cameras == 2 ? 'x' : '.';
    }
    EXPECT_EQ(drawn, "x..x..x");
    ASSERT_GT(blast->particles().size(), 10u);
    // The last frame drew both views, each with every other particle.
    EXPECT_EQ(renderer->stats().particles, 2 * static_cast<int>(blast->particles().size() / 2));
}

// A ring of tyre marks darkens the road under them in one draw on every preset, and costs
// nothing once they have faded.
TEST_F(GraphicsQuality, TyreMarksDarkenTheRoadInOneDrawUntilTheyFade) {
    buildGround(28.0f);
    eng::SkidMarks* marks = nullptr;
    {
        eng::World::BuildScope scope(world);
        marks = world.createObject("SkidMarks")->addComponent<eng::SkidMarks>();
        marks->lifetime = 1.0f;
    }
    for (float x = -6.0f; x < 6.0f; x += 0.4f) { // a long track, many quads
        marks->add({x, 0.03f, 3.0f}, {x + 0.4f, 0.03f, 3.0f}, 0.6f);
    }
    for (eng::GraphicsPreset preset :
         {eng::GraphicsPreset::Low, eng::GraphicsPreset::Medium, eng::GraphicsPreset::High}) {
        const std::string name(eng::presetName(preset));
        renderer->setQuality(eng::qualityOf(preset));
        draw();
        const int withMarks = renderer->stats().drawCalls;
        const eng::RgbaImage image = renderer->readPixels();
        EXPECT_LT(brightnessAt(image, {0.0f, 0.0f, 3.0f}),
                  brightnessAt(image, {0.0f, 0.0f, 6.0f}) * 3 / 4)
            << name;
        marks->setEnabled(false);
        draw();
        EXPECT_EQ(renderer->stats().drawCalls, withMarks - 1) << name;
        marks->setEnabled(true);
    }
    for (int i = 0; i < 70; ++i) {
        draw();
    }
    const int faded = renderer->stats().drawCalls;
    marks->setEnabled(false);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, faded) << "nothing is drawn for faded marks";
}

} // namespace
