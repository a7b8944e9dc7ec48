// Markers for objects on the mini-map, and their removal.
#include "platform/ui/MiniMap.h"
#include "platform/render/Camera.h"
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

} // namespace
