// Captures a small scene's frame from the real renderer in an offscreen context and replays it
// with bare GL calls: the capture must hold every pass and draw, and the replay must draw the
// frame's pixels again from targets wiped beforehand.
#include "platform/render/DrawCapture.h"
#include "platform/UiDrawSource.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawReplay.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

#include "tests/platform/WorldFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

class MapOnScreen final : public eng::EngineSystem, public eng::UiDrawSource {
public:
    const eng::UiDrawList& drawList(eng::World&, eng::Vec2) override { return list; }
    eng::UiDrawList list;
};

eng::UiQuad quad(eng::Vec2 min, eng::Vec2 max, eng::Vec4 colour) {
    eng::UiQuad q;
    q.min = min;
    q.max = max;
    q.color = colour;
    return q;
}

// A lit street corner: a ground that only receives, a box that casts, a mirrored box, a
// see-through box and a burst of particles, seen by the main camera and, turned and rolled so
// the particles face it differently, by a map camera whose picture the user interface shows
// beside a clipped quad.
struct CapturedScene {
    explicit CapturedScene(const eng::GraphicsQuality& quality) {
        world.services().screenSize = {kWidth, kHeight};
        auto* ui = world.addSystem<MapOnScreen>();
        eng::RendererSettings settings;
        settings.quality = quality;
        renderer = world.addSystem<eng::Renderer>(settings);
        eng::World::BuildScope scope(world);
        eng::GameObject* sun = world.createObject("sun");
        sun->transform().setEulerAngles({50.0f, 30.0f, 0.0f});
        sun->addComponent<eng::Light>();
        world.createObject("MainCamera")->addComponent<eng::Camera>();
        eng::GameObject* ground = world.createObject("ground");
        ground->transform().setPosition({0.0f, -2.0f, 10.0f});
        ground
            ->addComponent<eng::MeshRenderer>(eng::share(eng::planeMesh({40.0f, 40.0f})),
                                              eng::Vec4(0.3f, 0.6f, 0.3f, 1.0f))
            ->castShadows = false;
        box("caster", {0.0f, 0.0f, 10.0f}, eng::Vec3(1.0f), {0.2f, 0.3f, 0.9f, 1.0f});
        box("mirrored", {3.0f, 0.0f, 12.0f}, {-1.0f, 1.0f, 1.0f}, {0.9f, 0.8f, 0.2f, 1.0f});
        box("glass", {-1.5f, 0.5f, 7.0f}, eng::Vec3(1.0f), {0.9f, 0.2f, 0.2f, 0.5f});
        eng::GameObject* blast = world.createObject("blast");
        blast->transform().setPosition({-2.0f, -1.0f, 9.0f});
        blast->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Explosion);
        eng::GameObject* mapView = world.createObject("map");
        mapView->transform().setPosition({1.0f, 1.0f, 0.0f});
        mapView->transform().setEulerAngles({5.0f, -8.0f, 40.0f});
        auto* map = mapView->addComponent<eng::Camera>();
        map->targetTexture = "map";
        map->targetWidth = map->targetHeight = 64;
        map->depth = -1.0f;
        eng::UiQuad shown = quad({96, 8}, {152, 64}, eng::Vec4(1.0f));
        shown.source = eng::UiQuad::Source::Camera;
        shown.resource = "map";
        eng::UiQuad clipped = quad({8, 80}, {60, 112}, {1.0f, 1.0f, 1.0f, 0.6f});
        clipped.clipMin = {8, 80};
        clipped.clipMax = {30, 112};
        ui->list.quads = {shown, clipped};
    }
    void box(const char* name, eng::Vec3 at, eng::Vec3 scale, eng::Vec4 colour) {
        eng::GameObject* b = world.createObject(name);
        b->transform().setPosition(at);
        b->transform().setLocalScale(scale);
        b->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(eng::Vec3(1.5f))), colour);
    }
    // A frame as the game draws it, recorded.
    eng::CapturedFrame capturedFrame() {
        eng::DrawCapture capture;
        renderer->setPassProbe(&capture);
        capture.begin();
        world.runFrame(1.0 / 60.0);
        eng::CapturedFrame frame = capture.end();
        renderer->setPassProbe(nullptr);
        return frame;
    }

    eng::World world;
    eng::Renderer* renderer = nullptr;
};

struct PassSeen {
    std::string name;
    int draws;
    bool operator==(const PassSeen&) const = default;
};

void PrintTo(const PassSeen& p, std::ostream* os) {
    *os << p.name << ": " << p.draws;
}

std::vector<PassSeen> passesOf(const eng::CapturedFrame& frame) {
    std::vector<PassSeen> out;
    for (const eng::CapturedPass& p : frame.passes) {
        out.push_back({p.name, p.draws()});
    }
    return out;
}

// Every colour and depth buffer the frame drew into, wiped to a colour and depth it never
// draws: what the replay leaves there is all its own.
void wipeTargets(const eng::CapturedFrame& frame) {
    std::set<GLuint> framebuffers;
    for (const eng::CapturedPass& p : frame.passes) {
        for (const eng::CapturedCall& c : p.calls) {
            framebuffers.insert(c.state.framebuffer);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClearDepthf(0.0f);
    for (GLuint f : framebuffers) {
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glClearDepthf(1.0f);
}

int differingPixels(const eng::RgbaImage& a, const eng::RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        differ += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                  a.pixels[i + 2] != b.pixels[i + 2];
    }
    return differ;
}

class DrawCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        std::string error;
        context = eng::OffscreenContext::open(kWidth, kHeight, /*gles=*/false, error);
        if (!context) {
            GTEST_SKIP() << "no offscreen context here: " << error;
        }
    }
    void TearDown() override { eng::Log::setEcho(true); }
    std::unique_ptr<eng::OffscreenContext> context;
};

TEST_F(DrawCaptureTest, RecordsEachPassWithItsDrawsAndTheirState) {
    CapturedScene scene(eng::qualityOf(eng::GraphicsPreset::High));
    ASSERT_TRUE(scene.renderer->ready());
    scene.world.runFrame(1.0 / 60.0);
    EXPECT_EQ(eng::DrawCapture::recording(), nullptr);
    const eng::CapturedFrame frame = scene.capturedFrame();
    EXPECT_EQ(eng::DrawCapture::recording(), nullptr) << "recording stops at the end";
    EXPECT_TRUE(frame.complete);
    // The casters (not the ground), then each camera: its four meshes, the particles that
    // cover and those that glow; then the map's quad and the clipped quad.
    const std::vector<PassSeen> expected = {
        {"shadow map", 3}, {"map", 6}, {"MainCamera", 6}, {"user interface", 2}};
    EXPECT_EQ(passesOf(frame), expected);
    EXPECT_EQ(frame.draws(), scene.renderer->stats().drawCalls);

    const eng::CapturedPass& main = frame.passes[2];
    const auto& clear = std::get<eng::CapturedClear>(main.calls.front().call);
    EXPECT_EQ(clear.mask, GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(main.calls.front().state.framebuffer, 0u) << "the main view draws on the window";
    EXPECT_EQ(main.calls.front().state.viewport, (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
    EXPECT_NE(frame.passes[1].calls.front().state.framebuffer, 0u) << "the map into its texture";
    int seeThrough = 0, mirrored = 0, sampled = 0;
    for (const eng::CapturedCall& c : main.calls) {
        if (const auto* d = std::get_if<eng::CapturedDraw>(&c.call)) {
            seeThrough += c.state.blend && !c.state.depthWrite;
            mirrored += c.state.frontFace == GL_CCW && c.state.cull;
            sampled += !d->textures.empty() && d->textures.front().texture != 0;
        }
    }
    EXPECT_EQ(seeThrough, 3) << "the glass box and both kinds of particles blend over the rest";
    EXPECT_EQ(mirrored, 1) << "the mirrored box turns its triangles over";
    EXPECT_GE(sampled, 4) << "the meshes look up the shadow map";
}

// Each preset draws with other shaders and state (no shadows, lighting by vertex, a smaller
// 3D view stretched over the window); the replay must match the game's frame in every one.
TEST_F(DrawCaptureTest, ReplayDrawsTheGameFramesPixelsOnEachPreset) {
    struct Case {
        const char* name;
        eng::GraphicsQuality quality;
    };
    eng::GraphicsQuality scaled = eng::qualityOf(eng::GraphicsPreset::High);
    scaled.renderScale = 0.75f;
    const Case cases[] = {{"low", eng::qualityOf(eng::GraphicsPreset::Low)},
                          {"medium", eng::qualityOf(eng::GraphicsPreset::Medium)},
                          {"high", eng::qualityOf(eng::GraphicsPreset::High)},
                          {"high at 0.75", scaled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GraphicsQuality quality = c.quality;
        quality.miniMapEvery = 1; // the map draws in the captured frame
        CapturedScene scene(quality);
        ASSERT_TRUE(scene.renderer->ready());
        scene.world.runFrame(1.0 / 60.0);
        const eng::CapturedFrame frame = scene.capturedFrame();
        context->finish();
        const eng::RgbaImage game = scene.renderer->readPixels();
        const eng::DrawReplay replay(frame);
        EXPECT_EQ(replay.draws(), frame.draws());

        wipeTargets(frame);
        replay.issue();
        context->finish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(differingPixels(game, scene.renderer->readPixels()), 0);

        // Twice over, from the state the first replay left, and the game's next frame after it
        // still draws: the replay hands the context back as the frame left it.
        replay.issue();
        context->finish();
        EXPECT_EQ(differingPixels(game, scene.renderer->readPixels()), 0);
        scene.world.runFrame(1.0 / 60.0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        scene.renderer->releaseGpu();
    }
}

} // namespace
