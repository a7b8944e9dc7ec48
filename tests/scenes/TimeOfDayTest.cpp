// The time of day of the level scene, as the game builds it for each mission, and of the menu.
#include "scenes/TimeOfDay.h"

#include "platform/GameObject.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sky.h"
#include "tests/scenes/GameScenesFixture.h"

#include <string>

namespace {

using LevelTimeOfDay = GameScenes;

// Every level of a mission is seen at that mission's time of day, from day through dusk and
// night to dawn, and the sun, the sky, the fog and the lamps follow it: the fog fades into the
// sky's horizon, night is the darkest and lights the lamps fully, day leaves them unlit.
TEST_F(LevelTimeOfDay, EachMissionHasItsLightSkyFogAndLamps) {
    const struct {
        int level;
        const char* time;
    } cases[] = {{1, "day"},    {5, "day"},    {6, "dusk"},  {10, "dusk"},
                 {11, "night"}, {15, "night"}, {16, "dawn"}, {20, "dawn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelSelectionShared::LevelSelect = c.level;
        open("levels");
        eng::GameObject* sun = world.find("Sun");
        ASSERT_NE(sun, nullptr);
        const auto* state = sun->getComponent<TimeOfDay>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->timeOfDay, c.time);
        const DayTimeLook& look = dayTimeLook(dayTimeOfLevel(c.level));
        const auto* light = sun->getComponent<eng::Light>();
        const auto* sky = sun->getComponent<eng::Sky>();
        const auto* fog = sun->getComponent<eng::Fog>();
        ASSERT_TRUE(light && sky && fog);
        EXPECT_EQ(light->color * light->intensity, look.sunColor * look.sunIntensity);
        EXPECT_EQ(light->skyLight, look.skyLight);
        EXPECT_EQ(light->groundLight, look.groundLight);
        EXPECT_EQ(sky->zenith, look.zenith);
        EXPECT_EQ(fog->color, sky->horizon) << "distant walls fade into the sky behind them";
        EXPECT_EQ(state->emissiveScale, look.emissiveScale);
        const auto* lamps = world.find("StreetLights")->getComponent<eng::MeshRenderer>();
        EXPECT_GT(lamps->glow, 0.0f);
        EXPECT_GT(lamps->mesh->triangleCount(), 0u);
    }
}

TEST(DayTime, NightIsTheDarkestAndLightsTheLampsAndDayLeavesThemOff) {
    auto brightness = [](DayTime t) {
        const DayTimeLook& l = dayTimeLook(t);
        return glm::length(l.sunColor * l.sunIntensity + l.skyLight);
    };
    for (const DayTime t : {DayTime::Day, DayTime::Dusk, DayTime::Dawn}) {
        EXPECT_GT(brightness(t), brightness(DayTime::Night) * 2.0f) << dayTimeName(t);
        EXPECT_LT(dayTimeLook(t).emissiveScale, 1.0f) << dayTimeName(t);
    }
    EXPECT_EQ(dayTimeLook(DayTime::Night).emissiveScale, 1.0f);
    for (const DayTime t : {DayTime::Dusk, DayTime::Night, DayTime::Dawn}) {
        EXPECT_GT(dayTimeLook(t).emissiveScale, dayTimeLook(DayTime::Day).emissiveScale)
            << "day has the dimmest lights, not " << dayTimeName(t);
    }
    EXPECT_EQ(dayTimeOfLevel(0), DayTime::Day) << "outside the campaign";
    EXPECT_EQ(dayTimeOfLevel(21), DayTime::Day);
}

// The menu's city is seen by day, whatever mission was played last.
TEST_F(LevelTimeOfDay, TheMenusCityIsSeenByDay) {
    LevelSelectionShared::LevelSelect = 11;
    open("main");
    eng::GameObject* sun = world.find("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getComponent<TimeOfDay>()->timeOfDay, "day");
}

} // namespace
