// Draws a small scene through the real renderer in a window and reads pixels back. Without a
// display the test runs itself again under Xvfb with Mesa's software renderer.
#include "platform/render/Renderer.h"
#include "platform/UiDrawSource.h"
#include "platform/image/PictureFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Icons.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/XvfbRerun.h"
#include "tests/platform/render/TestWindow.h"

#include <filesystem>

namespace {

// Stands in for the user interface: a test fills the list by hand, and the renderer receives it
// through drawList.
class FakeUi final : public eng::EngineSystem, public eng::UiDrawSource {
public:
    const eng::UiDrawList& drawList(eng::World&, eng::Vec2 window) override {
        // Kept so that a test can check which window size the renderer passed in.
        lastWindow = window;
        return list;
    }
    eng::UiDrawList list;
    eng::Vec2 lastWindow{0.0f};
};

// Sets only the corners, colour and source. Clipping, texture coordinates, rounding and borders
// keep their defaults until a test changes them on the returned quad.
eng::UiQuad quad(eng::Vec2 min, eng::Vec2 max, eng::Vec4 colour,
                 eng::UiQuad::Source source = eng::UiQuad::Source::Colour) {
    eng::UiQuad q;
    q.min = min;
    q.max = max;
    q.color = colour;
    q.source = source;
    return q;
}

struct Rgb {
    int r, g, b;
};

// Row 0 is the top of the picture, matching the user interface's coordinates. Alpha is dropped and
// the position is not range checked, so callers must stay inside the image.
Rgb pixel(const eng::RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST(Renderer, DrawsCamerasInOrderRenderTexturesAndTheUserInterfaceClipped) {
    // Has to come before the window is opened, which needs a display.
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    auto window = openTestWindow(320, 240, error);
    ASSERT_TRUE(window) << error;

    // Declared after the window, so it is destroyed first and the renderer never outlives the
    // window it draws to.
    eng::World world;
    world.services().screenSize = window->drawableSize();
    auto* ui = world.addSystem<FakeUi>();
    // Pictures come from an assets folder of our own: red above green, to see which way up
    // they are drawn.
    const auto assets = std::filesystem::temp_directory_path() /
                        ("kolvaran-render-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "pictures");
    // Two red texels form the top row and two green ones the bottom row.
    eng::RgbaImage flag{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(eng::writePng(assets / "pictures" / "grass.png", flag));
    eng::RendererSettings settings;
    settings.assetsDir = assets;
    auto* renderer = world.addSystem<eng::Renderer>(settings);
    // Without a working renderer the pixel checks below would say nothing.
    ASSERT_TRUE(renderer->ready());
    {
        eng::World::BuildScope scope(world);
        // The view: a red sky and a box straight ahead.
        eng::GameObject* view = world.createObject("MainCamera");
        // A strong red that nothing else in the scene uses, so a red pixel means the view's
        // background shows through.
        view->addComponent<eng::Camera>()->clearColor = {0.8f, 0.1f, 0.1f, 1.0f};
        eng::GameObject* box = world.createObject("box");
        box->transform().setPosition({0.0f, 0.0f, 10.0f});
        box->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(eng::Vec3(3.0f))),
                                             eng::Vec4(0.1f, 0.1f, 0.9f, 1.0f));
        // A burst of glowing particles low on the left of the view.
        eng::GameObject* blast = world.createObject("blast");
        blast->transform().setPosition({-5.0f, -3.0f, 10.0f});
        blast->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Explosion);
        // A white box wearing the picture, low on the right.
        eng::GameObject* textured = world.createObject("textured");
        textured->transform().setPosition({4.0f, -2.5f, 10.0f});
        auto* wearing = textured->addComponent<eng::MeshRenderer>(
            eng::share(eng::boxMesh(eng::Vec3(1.5f))), eng::Vec4(1.0f));
        // The white tint set above leaves the picture's own colours to show.
        wearing->texture = "grass";
        // Drawn first if it were on: its green would be all the window shows of the sky.
        auto* off = world.createObject("off")->addComponent<eng::Camera>();
        // Lower depths draw first, and this one is below the main camera's.
        off->depth = -5.0f;
        off->clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
        off->renderingEnabled = false;
        // Into a texture: the box on a blue-green ground, shown by the user interface below.
        eng::GameObject* mapView = world.createObject("map");
        // Four units nearer to the box than the main camera, so the box looks larger here and
        // fills the middle of the small texture.
        mapView->transform().setPosition({0.0f, 0.0f, 4.0f});
        auto* map = mapView->addComponent<eng::Camera>();
        // This name is the link to the quad below, whose resource is also "map".
        map->targetTexture = "map";
        map->targetWidth = map->targetHeight = 64;
        map->clearColor = {0.0f, 0.5f, 0.5f, 1.0f};
        map->depth = -10.0f;
    }
    // Two texels side by side, one fully covered and one empty. The quads below sample only 0 to
    // 0.25 or 0.75 to 1, the outer halves of the texels, so filtering cannot mix the two.
    eng::GlyphAtlas atlas{2, 1, {255, 0}, 1};
    // The list holds only a pointer, so the atlas must stay alive through the frames below.
    ui->list.atlas = &atlas;
    ui->list.quads = {quad({10, 10}, {60, 60}, {0, 1, 0, 1})};
    // The 64 x 64 texture is stretched over 100 x 100 pixels.
    eng::UiQuad camera = quad({100, 10}, {200, 110}, eng::Vec4(1.0f), eng::UiQuad::Source::Camera);
    camera.resource = "map";
    ui->list.quads.push_back(camera);
    eng::UiQuad clipped = quad({10, 100}, {90, 180}, eng::Vec4(1.0f));
    // Keeps only the left half of the quad, which runs from x = 10 to 90.
    clipped.clipMin = {10, 100};
    clipped.clipMax = {50, 180};
    ui->list.quads.push_back(clipped);
    eng::UiQuad inked = quad({220, 10}, {300, 50}, eng::Vec4(1.0f), eng::UiQuad::Source::Glyphs);
    inked.uvMax = {0.25f, 1.0f}; // the covered texel
    ui->list.quads.push_back(inked);
    eng::UiQuad blank = inked;
    blank.min = {220, 60};
    blank.max = {300, 100};
    blank.uvMin = {0.75f, 0.0f};
    blank.uvMax = {1.0f, 1.0f}; // the empty texel
    ui->list.quads.push_back(blank);

    eng::UiQuad picture = quad({10, 190}, {60, 235}, eng::Vec4(1.0f), eng::UiQuad::Source::Picture);
    picture.resource = "grass";
    ui->list.quads.push_back(picture);
    eng::UiQuad missing = picture;
    missing.min = {70, 190};
    missing.max = {120, 235};
    // Yellow differs from the red sky and from the white used for the picture that exists, so the
    // fallback can be recognised.
    missing.color = {1.0f, 1.0f, 0.0f, 1.0f};
    missing.resource = "nowhere";
    ui->list.quads.push_back(missing);

    // Leaves only lines logged by the two frames below, which the count of missing-picture
    // messages relies on.
    eng::Log::clearLines();
    world.runFrame(1.0 / 60.0);
    // The second frame asks for the missing picture again, which is what shows that the message is
    // not repeated.
    world.runFrame(1.0 / 60.0);
    const eng::RgbaImage image = renderer->readPixels();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    EXPECT_EQ(ui->lastWindow, eng::Vec2(320.0f, 240.0f));
    // Three cameras exist; the main view and the map are the two that count.
    EXPECT_EQ(renderer->stats().cameras, 2) << "the switched-off camera is skipped";

    // A corner that no object or quad covers. The clear colour's 0.8 red is about 204 and its 0.1
    // green about 26, hence the limits.
    const Rgb sky = pixel(image, 300, 230);
    EXPECT_GT(sky.r, 180);
    EXPECT_LT(sky.g, 60) << "the camera that is off did not draw";
    const Rgb box = pixel(image, 160, 120);
    EXPECT_GT(box.b, box.r) << "the lit box stands in the middle of the view";
    // The burst's place on the screen is computed with the camera that drew it, so the test does
    // not depend on the field of view.
    const eng::Vec3 blastOnScreen = world.find("MainCamera")
                                        ->getComponent<eng::Camera>()
                                        ->worldToScreenPoint({-5.0f, -3.0f, 10.0f}, {320, 240});
    const Rgb glow =
        pixel(image, static_cast<int>(blastOnScreen.x), static_cast<int>(blastOnScreen.y));
    EXPECT_GT(glow.g, sky.g + 60) << "the explosion adds its light to the sky";
    EXPECT_GT(renderer->stats().particles, 50);
    const eng::Camera& view = *world.find("MainCamera")->getComponent<eng::Camera>();
    // The face towards the camera, a quarter of the way down from its top and up from its foot.
    const eng::Vec3 upper = view.worldToScreenPoint({4.0f, -2.125f, 9.25f}, {320, 240});
    const eng::Vec3 lower = view.worldToScreenPoint({4.0f, -2.875f, 9.25f}, {320, 240});
    const Rgb top = pixel(image, static_cast<int>(upper.x), static_cast<int>(upper.y));
    const Rgb foot = pixel(image, static_cast<int>(lower.x), static_cast<int>(lower.y));
    // Lighting changes the brightness, so the channels are compared with each other and not with
    // fixed values.
    EXPECT_GT(top.r, 2 * top.g) << "the box wears its picture the right way up";
    EXPECT_GT(foot.g, 2 * foot.r);
    // The quad spans y from 190 to 235. Both points lie close to its ends, beyond the middles of
    // the two picture rows, where red and green do not blend.
    const Rgb uiTop = pixel(image, 35, 195), uiFoot = pixel(image, 35, 230);
    EXPECT_GT(uiTop.r, 240) << "the user interface shows the picture's top row at the top";
    EXPECT_LT(uiTop.g, 20);
    EXPECT_GT(uiFoot.g, 240);
    const Rgb plain = pixel(image, 95, 212);
    EXPECT_GT(plain.r, 240) << "a missing picture draws in its plain colour";
    EXPECT_GT(plain.g, 240);
    // Counts the lines of both frames together.
    int missingLines = 0;
    for (const std::string& line : eng::Log::lines()) {
        missingLines += line.find("picture \"nowhere\" not found") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missingLines, 1) << "logged once, not every frame";
    std::filesystem::remove_all(assets);
    const Rgb green = pixel(image, 35, 35);
    EXPECT_GT(green.g, 240);
    EXPECT_LT(green.r, 20);
    // The render texture: its ground round the edge, the box filling its middle.
    const Rgb mapGround = pixel(image, 103, 13);
    EXPECT_LT(mapGround.r, 20);
    EXPECT_NEAR(mapGround.g, 128, 10);
    const Rgb mapBox = pixel(image, 150, 60);
    EXPECT_GT(mapBox.b, mapBox.g) << "the box seen by the texture camera";
    // Both points lie within the quad itself, so only the clip rectangle can make them differ.
    const Rgb inside = pixel(image, 30, 140), outside = pixel(image, 70, 140);
    EXPECT_GT(inside.g, 240) << "inside its clip rectangle the quad draws";
    EXPECT_LT(outside.g, 60) << "outside it the sky shows";
    // The middles of the inked and the blank quad, which differ only in place and in the texel
    // they sample.
    const Rgb ink = pixel(image, 260, 30), noInk = pixel(image, 260, 80);
    EXPECT_GT(ink.g, 240) << "covered glyph texels draw in the quad's colour";
    EXPECT_LT(noInk.g, 60) << "empty ones let the picture through";
    // Frees the GPU objects while the window they belong to is still open.
    renderer->releaseGpu();
}

// Draws one quad for each kind of shape over a plain red view, then samples points and asks
// whether the view still shows there. The same points are sampled again once the fade covers the
// screen.
TEST(Renderer, DrawsTheUserInterfacesShapesIconsAndScreenFade) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    auto window = openTestWindow(320, 240, error);
    ASSERT_TRUE(window) << error;

    eng::World world;
    world.services().screenSize = window->drawableSize();
    auto* ui = world.addSystem<FakeUi>();
    auto* renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
    ASSERT_TRUE(renderer->ready());
    {
        eng::World::BuildScope scope(world);
        // The scene has nothing but this background, so whatever is not red was drawn by the user
        // interface.
        world.createObject("MainCamera")->addComponent<eng::Camera>()->clearColor = {0.8f, 0.1f,
                                                                                     0.1f, 1.0f};
    }
    const eng::Vec4 green{0.0f, 1.0f, 0.0f, 1.0f}, white{1.0f};
    eng::UiQuad rounded = quad({10, 10}, {110, 110}, green);
    // The corner arc is centred at (40, 40). The sample at (13, 13) is about 38 pixels from there,
    // beyond the radius of 30, so it must stay clear.
    rounded.radius = 30.0f;
    // An outline alone: a clear face with a white border.
    eng::UiQuad ring = quad({130, 10}, {230, 110}, eng::Vec4(0.0f));
    // The band lies inside the quad's edge, from x = 130 to 136 on the left, and is sampled at
    // 133.
    ring.border = 6.0f;
    ring.borderColor = white;
    // A blue face in a green border: each colour on its own side of the band's edge.
    eng::UiQuad framed = quad({130, 130}, {230, 230}, {0.0f, 0.0f, 1.0f, 1.0f});
    framed.radius = 10.0f;
    // The left band runs from x = 130 to 138, so 133 falls in the green and 180 in the blue.
    framed.border = 8.0f;
    framed.borderColor = green;
    // A black shadow of the square 250..300, fading out over 20 pixels round it.
    eng::UiQuad shadow = quad({240, 10}, {310, 80}, {0.0f, 0.0f, 0.0f, 1.0f});
    // The quad is 10 pixels larger than this square on each side, which gives the fade pixels to
    // land on outside the square.
    shadow.shapeMin = {250, 20};
    shadow.shapeMax = {300, 70};
    shadow.softness = 20.0f;
    // An icon, held in memory as the user interface leaves it for the renderer.
    world.services().pictures.put(
        "icon/pause", std::make_shared<const eng::RgbaImage>(*eng::icons::draw("icon/pause")));
    eng::UiQuad icon = quad({10, 130}, {110, 230}, white, eng::UiQuad::Source::Picture);
    // The same name the icon was stored under, which lets the renderer find it in memory.
    icon.resource = "icon/pause";
    // None of these quads overlap, so a sampled point depends on one of them at most.
    ui->list.quads = {rounded, ring, framed, shadow, icon};

    eng::Log::clearLines();
    world.runFrame(1.0 / 60.0);
    world.runFrame(1.0 / 60.0);
    eng::RgbaImage image = renderer->readPixels();
    // Points with what should be seen there, shared by the checks before and after the fade.
    const struct {
        const char* what;
        int x, y;
        bool sky; // the red of the view, or something drawn over it
    } cases[] = {
        {"a rounded corner lets the view through", 13, 13, true},
        {"inside the rounded square", 60, 60, false},
        {"the middle of a straight side", 11, 60, false},
        {"the outline's band", 133, 60, false},
        {"inside the outline", 180, 60, true},
        {"under the middle of the shadow", 275, 45, false},
        {"one of the pause icon's bars", 42, 180, false},
        {"the gap between its bars", 60, 180, true},
        {"the icon's clear margin", 14, 134, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb p = pixel(image, c.x, c.y);
        // Sky means strong red with little green. White and green fail on the green and black
        // fails on the red, so one test covers all the drawn colours.
        EXPECT_EQ(p.r > 180 && p.g < 60, c.sky) << p.r << " " << p.g << " " << p.b;
    }
    const Rgb band = pixel(image, 133, 180), face = pixel(image, 180, 180);
    EXPECT_GT(band.g, 200);
    EXPECT_LT(band.b, 60);
    EXPECT_GT(face.b, 200);
    EXPECT_LT(face.g, 60);
    // The square's left edge is at x = 250, so the first point lies 4 pixels outside it and the
    // second 2 pixels inside.
    const Rgb faint = pixel(image, 246, 45), dark = pixel(image, 252, 45);
    EXPECT_GT(faint.r, dark.r + 40) << "the shadow fades out away from its square";
    // The bare sky has a red of about 204, so a value under 200 still shows a trace of shadow.
    EXPECT_LT(faint.r, 200) << "but still shows a little past it";
    for (const std::string& line : eng::Log::lines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << "icons need no picture file";
    }

    // The screen fade covers everything, drawn last.
    ui->list.cover = {0.0f, 0.0f, 0.0f, 1.0f};
    world.runFrame(1.0 / 60.0);
    image = renderer->readPixels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb p = pixel(image, c.x, c.y);
        // The three channels together stay near zero, both where the view showed and where a shape
        // was drawn.
        EXPECT_LT(p.r + p.g + p.b, 10);
    }
    renderer->releaseGpu();
}

TEST(Renderer, FreesTheMeshesOfAnUnloadedSceneAtTheSceneChange) {
    RUN_UNDER_XVFB();
    eng::Log::setEcho(false);
    std::string error;
    auto window = openTestWindow(160, 120, error);
    ASSERT_TRUE(window) << error;

    eng::World world;
    world.services().screenSize = window->drawableSize();
    auto* renderer = world.addSystem<eng::Renderer>(eng::RendererSettings{});
    // Makes a scene builder for a number of boxes. The count is captured by value because the
    // builder runs later, when the scene is loaded.
    auto boxes = [](int count) {
        return [count](eng::World& w) {
            w.createObject("MainCamera")->addComponent<eng::Camera>();
            for (int i = 0; i < count; ++i) {
                eng::GameObject* box = w.createObject("box" + std::to_string(i));
                // Spaced 1 apart from x = -1, so the half-unit boxes stand side by side in front
                // of the camera.
                box->transform().setPosition({float(i) - 1.0f, 0.0f, 8.0f});
                // A new mesh is built for each box, so the number of meshes on the GPU equals the
                // number of boxes drawn.
                box->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh(eng::Vec3(0.5f))),
                                                     eng::Vec4(1.0f));
            }
        };
    };
    // Scenes are loaded by their position here: 0 has three boxes and 1 has one.
    world.setSceneTable({{"three", boxes(3)}, {"one", boxes(1)}});
    world.loadSceneNow(0);
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(renderer->stats().meshes, 3);
    // The change waits for the end of the next frame, so the first call below still draws the old
    // scene and the second draws the new one.
    world.loadScene(1); // after this frame
    world.runFrame(1.0 / 60.0);
    world.runFrame(1.0 / 60.0);
    // Had the old meshes been kept, the count would be 4.
    EXPECT_EQ(renderer->stats().meshes, 1) << "the first scene's meshes are gone from the GPU";
    renderer->releaseGpu();
}

} // namespace
