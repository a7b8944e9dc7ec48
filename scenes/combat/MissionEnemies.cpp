/*
 * Maps a level number, counted from 1, to its mission's fixed enemy settings.
 */
#include "scenes/combat/MissionEnemies.h"

#include "frontend/LevelSelection.h"
#include "frontend/MissionSelection.h"
#include "frontend/StoryRoute.h"

namespace {

constexpr MissionEnemies kMissions[MissionSelection::kMissions] = {
    {7.0f, 100.0f, 3.0f, 0},
    {8.0f, 100.0f, 3.0f, 0},
    {9.0f, 100.0f, 3.5f, 2},
    {10.0f, 120.0f, 3.5f, 2},
};

} // namespace

const MissionEnemies& missionEnemies(int levelSelect) {
    if (levelSelect < 1 || levelSelect > LevelSelection::kLevels) {
        return kMissions[0];
    }
    // Subtracting 1 first keeps a mission's last level in its own row.
    return kMissions[(levelSelect - 1) / story_route::kLevelsPerMission];
}
