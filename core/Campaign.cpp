/*
 * Holds the enemy figures per mission and builds numbered scene names.
 */
#include "core/Campaign.h"

namespace campaign {

namespace {

constexpr MissionEnemies kMissionEnemies[kMissions] = {
    {7.0f, 100.0f, 3.0f, 0},
    {8.0f, 100.0f, 3.0f, 0},
    {9.0f, 100.0f, 3.5f, 2},
    {10.0f, 120.0f, 3.5f, 2},
};

} // namespace

const MissionEnemies& missionEnemies(int levelSelect) {
    const int mission = missionOf(levelSelect);
    // Rows count from 0: level 12 is mission 3 and reads row 2, while mission 0 falls back to row
    // 0.
    return kMissionEnemies[mission == 0 ? 0 : mission - 1];
}

namespace scene {

std::string story(int mission) {
    return "story" + std::to_string(mission);
}

std::string briefing(int level) {
    return "brief" + std::to_string(level);
}

} // namespace scene

} // namespace campaign
