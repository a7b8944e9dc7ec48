// Markers for objects on the mini-map, and their removal.
#include "platform/ui/MiniMap.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/ui/MiniMapMarker.h"
#include "tests/platform/ui/UiFixture.h"

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;

namespace {

const Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

class MiniMapTest : public UiTest {
protected:
    // A plain map 200 pixels square in the top right corner (1060 .. 1260, 20 .. 220), showing
    // 100 world units across around the player.
    void SetUp() override {
        build([&] {
            player = world.createObject("Player");
            map = ui::createMiniMap(world, canvas(), "miniMap", {1.0f, 1.0f}, {-20.0f, -20.0f},
                                    {200.0f, 200.0f});
            map->pivot = {1.0f, 1.0f};
            map->centre = player;
            map->worldSize = 100.0f;
            for (int i = 1; i <= 2; ++i) {
                eng::GameObject* enemy = world.createObject("enemyRobots" + std::to_string(i));
                auto* marker = enemy->addComponent<eng::MiniMapMarker>();
                marker->color = kRed;
                markers.push_back(marker);
            }
        });
        player->transform().setPosition({10.0f, 0.0f, 10.0f});
        markers[0]->transform().setPosition({35.0f, 3.0f, 35.0f});   // 25 right, 25 ahead
        markers[1]->transform().setPosition({10.0f, 0.0f, -500.0f}); // far off the map
    }
    std::vector<eng::UiQuad> markerQuads() {
        std::vector<eng::UiQuad> found;
        for (const auto& q : ui->drawList(world, {1280.0f, 720.0f}).quads) {
            if (q.color == kRed) {
                found.push_back(q);
            }
        }
        return found;
    }

    eng::GameObject* player = nullptr;
    eng::MiniMap* map = nullptr;
    std::vector<eng::MiniMapMarker*> markers;
};

TEST_F(MiniMapTest, MarkersShowWhereTheirObjectsAreUntilRemoved) {
    std::vector<eng::UiQuad> quads = markerQuads();
    ASSERT_EQ(quads.size(), 1u); // the far one is off the map
    // The map's centre is (1160, 120); two pixels per world unit; ahead is up the screen.
    EXPECT_EQ((quads[0].min + quads[0].max) * 0.5f, Vec2(1210.0f, 70.0f));
    EXPECT_EQ(quads[0].max - quads[0].min, Vec2(10.0f));

    markers[1]->transform().setPosition({-30.0f, 0.0f, 10.0f});
    EXPECT_EQ(markerQuads().size(), 2u);

    // The enemy dies: its marker goes at once, the enemy object stays.
    markers[0]->remove();
    quads = markerQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ((quads[0].min + quads[0].max) * 0.5f, Vec2(1080.0f, 120.0f));
    frames(1);
    EXPECT_EQ(world.find("enemyRobots1")->getComponent<eng::MiniMapMarker>(), nullptr);
    EXPECT_NE(world.find("enemyRobots1"), nullptr);

    // A hidden object shows no marker.
    markers[1]->gameObject().setActive(false);
    EXPECT_TRUE(markerQuads().empty());
}

TEST_F(MiniMapTest, WithACameraTheMapShowsItsPictureAndPlacesMarkersThroughIt) {
    eng::Camera* camera = nullptr;
    build([&] {
        eng::GameObject* above = world.createObject("MiniMapCamera");
        camera = above->addComponent<eng::Camera>();
        camera->targetTexture = "minimap";
        camera->fieldOfView = 90.0f;
    });
    camera->transform().setPosition({10.0f, 50.0f, 10.0f});
    camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f}); // straight down, +Z up the picture
    map->camera = camera;

    const auto& list = ui->drawList(world, {1280.0f, 720.0f});
    ASSERT_FALSE(list.quads.empty());
    EXPECT_EQ(list.quads[0].source, eng::UiQuad::Source::Camera);
    EXPECT_EQ(list.quads[0].resource, "minimap");
    const std::vector<eng::UiQuad> quads = markerQuads();
    ASSERT_EQ(quads.size(), 1u);
    const Vec2 at = (quads[0].min + quads[0].max) * 0.5f;
    EXPECT_GT(at.x, 1160.0f); // right of the centre
    EXPECT_LT(at.y, 120.0f);  // and up the map
}

// The map's picture quad: the first quad of the list, drawn under the markers.
const eng::UiQuad& mapQuad(const eng::UiDrawList& list) {
    return list.quads.at(0);
}

TEST_F(MiniMapTest, WithAPictureTheMapShowsThePartOfItUnderTheCameraView) {
    eng::Camera* camera = nullptr;
    eng::MapPicture* picture = nullptr;
    build([&] {
        camera = world.createObject("MiniMapCamera")->addComponent<eng::Camera>();
        camera->fieldOfView = 90.0f;
        camera->renderingEnabled = false;
        picture = world.createObject("City")->addComponent<eng::MapPicture>();
        picture->targetTexture = "cityMap";
        picture->areaMin = Vec2(-100.0f);
        picture->areaMax = Vec2(100.0f); // 200 across: a world unit is 0.005 of it
    });
    map->picture = picture;
    camera->transform().setPosition({10.0f, 50.0f, 10.0f}); // sees 50 each way at the ground
    // From the ground under the camera, the corners of the 100 x 100 square around (10, 10):
    // north-west (-40, 60) is (0.3, 0.2) on the picture, south-east (60, -40) is (0.8, 0.7).
    const Vec2 nw{0.3f, 0.2f}, ne{0.8f, 0.2f}, se{0.8f, 0.7f}, sw{0.3f, 0.7f};
    struct Case {
        const char* view;
        bool throughCamera;
        Vec3 euler;
        std::array<Vec2, 4> corners; // top left, top right, bottom right, bottom left
    };
    const Case cases[] = {
        {"straight down, north up", true, {90.0f, 0.0f, 0.0f}, {nw, ne, se, sw}},
        {"straight down, turned to face east", true, {90.0f, 90.0f, 0.0f}, {ne, se, sw, nw}},
        {"no camera: the plain panel around the player", false, {}, {nw, ne, se, sw}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        map->camera = c.throughCamera ? camera : nullptr;
        camera->transform().setEulerAngles(c.euler);
        const eng::UiQuad& q = mapQuad(ui->drawList(world, {1280.0f, 720.0f}));
        EXPECT_EQ(q.source, eng::UiQuad::Source::Camera);
        EXPECT_EQ(q.resource, "cityMap");
        ASSERT_TRUE(q.uvCorners);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR((*q.uvCorners)[k].x, c.corners[k].x, 1e-4f) << "corner " << k;
            EXPECT_NEAR((*q.uvCorners)[k].y, c.corners[k].y, 1e-4f) << "corner " << k;
        }
    }

    // Turned up to the horizon the camera sees no ground: the plain panel, markers still on it.
    map->camera = camera;
    camera->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    const eng::UiQuad& sky = mapQuad(ui->drawList(world, {1280.0f, 720.0f}));
    EXPECT_EQ(sky.source, eng::UiQuad::Source::Colour);
    EXPECT_EQ(sky.color, map->background);
}

TEST_F(MiniMapTest, UpdatingEveryThirdFrameHoldsThePlacesButNotRemovedOrNewMarkers) {
    map->updateEveryFrames = 3;
    markers[1]->gameObject().setActive(false);
    auto markerAt = [&] {
        const std::vector<eng::UiQuad> quads = markerQuads();
        return quads.empty() ? Vec2(-1.0f) : (quads[0].min + quads[0].max) * 0.5f;
    };
    const Vec2 first = markerAt();
    ASSERT_EQ(first, Vec2(1210.0f, 70.0f));

    markers[0]->transform().setPosition({35.0f, 0.0f, 15.0f}); // 20 further south
    frames(1);
    EXPECT_EQ(markerAt(), first) << "held between updates";
    // An enemy is shown: its marker shows at once, in its place.
    markers[1]->transform().setPosition({-30.0f, 0.0f, 10.0f});
    markers[1]->gameObject().setActive(true);
    ASSERT_EQ(markerQuads().size(), 2u);
    EXPECT_EQ((markerQuads()[1].min + markerQuads()[1].max) * 0.5f, Vec2(1080.0f, 120.0f));
    frames(1);
    EXPECT_EQ(markerAt(), first);
    frames(1); // the third frame since the last update
    EXPECT_EQ(markerAt(), Vec2(1210.0f, 110.0f));

    // A dead enemy's marker goes at once, even between updates.
    frames(1);
    markers[0]->remove();
    const std::vector<eng::UiQuad> left = markerQuads();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ((left[0].min + left[0].max) * 0.5f, Vec2(1080.0f, 120.0f));
}

} // namespace
