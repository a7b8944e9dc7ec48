/*
 * Runs a table of level and mission pairs through firstStop and afterStory and compares the names
 * they return.
 */
#include "frontend/StoryRoute.h"

#include <gtest/gtest.h>

namespace {

TEST(StoryRouteTest, StoryBeforeAMissionsFirstLevelThenTheBriefingThenTheLevel) {
    struct Case {
        int level, mission;
        const char* first;
        const char* afterStory;
    };
    // Levels go five to a mission, so mission 3 starts at 11 with story3; no briefing follows
    // there, so afterStory(11) is levels. The last row is the smallest int, written as a
    // difference because 2147483648 does not fit an int.
    const Case cases[] = {
        {1, 1, "story1", "brief1"},
        {2, 1, "brief2", "brief2"},
        {3, 1, "levels", "levels"},
        {6, 2, "story2", "brief6"},
        {9, 2, "brief9", "brief9"},
        {11, 3, "story3", "levels"},
        {16, 4, "story4", "brief16"},
        {17, 4, "brief17", "brief17"},
        {20, 4, "levels", "levels"},
        // Missions from outside the four (a button's text may carry any number) get no story.
        {6, 0, "brief6", "brief6"},
        {1, 2147483647, "brief1", "brief1"},
        {-2147483647 - 1, -2147483647 - 1, "levels", "levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of mission " + std::to_string(c.mission));
        EXPECT_EQ(story_route::firstStop(c.level, c.mission), c.first);
        EXPECT_EQ(story_route::afterStory(c.level), c.afterStory);
    }
}

} // namespace
