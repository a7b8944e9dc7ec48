/*
 * Pins down the arithmetic between level numbers and mission and slot pairs, in both directions,
 * and the enemy figures looked up by level. One table walks chosen levels and out-of-range values,
 * a loop proves that no slot is left out or shared, and the rest covers extreme inputs and the
 * fallback figures.
 */
#include "core/Campaign.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(CampaignTest, EveryLevelMapsToItsMissionAndSlotAndBack) {
    struct Case {
        int level, mission, slot;
        bool endsMission;
    };
    const Case cases[] = {
        {1, 1, 1, false},
        {2, 1, 2, false},
        {5, 1, 5, true},
        {6, 2, 1, false},
        {7, 2, 2, false},
        {10, 2, 5, true},
        {11, 3, 1, false},
        {14, 3, 4, false},
        {15, 3, 5, true},
        {16, 4, 1, false},
        {19, 4, 4, false},
        {20, 4, 5, true},
        // Outside the campaign: no mission, no slot.
        {0, 0, 0, true},
        {21, 0, 0, false},
        {-4, 0, 0, false},
        {INT_MAX, 0, 0, false},
        {INT_MIN, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(campaign::missionOf(c.level), c.mission);
        EXPECT_EQ(campaign::slotOf(c.level), c.slot);
        EXPECT_EQ(campaign::endsMission(c.level), c.endsMission);
        // Outside levels all give mission 0, which cannot be turned back into one level, so only
        // real missions make the return trip, such as mission 3 slot 4 to level 14.
        if (c.mission != 0) {
            EXPECT_EQ(campaign::levelOf(c.mission, c.slot), c.level);
        }
    }
}

TEST(CampaignTest, EveryLevelHasExactlyOneMissionAndSlot) {
    // Row and column 0 give a level that maps to 0 a place to be counted, so the slot it missed
    // fails with 0.
    int seen[campaign::kMissions + 1][campaign::kLevelsPerMission + 1] = {};
    for (int level = 1; level <= campaign::kLevels; ++level) {
        ++seen[campaign::missionOf(level)][campaign::slotOf(level)];
    }
    for (int mission = 1; mission <= campaign::kMissions; ++mission) {
        for (int slot = 1; slot <= campaign::kLevelsPerMission; ++slot) {
            EXPECT_EQ(seen[mission][slot], 1) << "mission " << mission << " slot " << slot;
        }
    }
}

TEST(CampaignTest, LevelNumbersFromAnyButtonTextStayExactIn64Bits) {
    // 5LL keeps the expected value in 64 bits, since six times INT_MAX less 5 does not fit an int.
    EXPECT_EQ(campaign::levelOf(INT_MAX, INT_MAX), 5LL * INT_MAX - 5 + INT_MAX);
    EXPECT_EQ(campaign::levelOf(INT_MIN, 1), 5LL * INT_MIN - 4);
}

TEST(CampaignTest, EnemiesGrowFromMissionToMissionAndOutsideLevelsGetMissionOnes) {
    EXPECT_EQ(campaign::missionEnemies(1).attackRange, 7.0f);
    EXPECT_EQ(campaign::missionEnemies(5).attackRange, 7.0f);
    EXPECT_EQ(campaign::missionEnemies(6).attackRange, 8.0f);
    EXPECT_EQ(campaign::missionEnemies(11).patrolStart, 2);
    EXPECT_EQ(campaign::missionEnemies(20).maxHealth, 120.0f);
    // Equal addresses show that levels 0 and 21 get the very entry of level 1.
    EXPECT_EQ(&campaign::missionEnemies(0), &campaign::missionEnemies(1));
    EXPECT_EQ(&campaign::missionEnemies(21), &campaign::missionEnemies(1));
}

} // namespace
