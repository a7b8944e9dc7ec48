#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The shape of the campaign: 4 missions of 5 levels, numbered 1 to 20 overall, and the names
// of the scenes the game moves between. Every other file asks here instead of counting.
namespace campaign {

inline constexpr int kMissions = 4;
inline constexpr int kLevelsPerMission = 5;
inline constexpr int kLevels = kMissions * kLevelsPerMission;

constexpr bool isLevel(std::int64_t level) {
    return level >= 1 && level <= kLevels;
}
constexpr bool isMission(std::int64_t mission) {
    return mission >= 1 && mission <= kMissions;
}

// The mission of a level, 1 to 4; 0 for a number outside 1..20.
constexpr int missionOf(int level) {
    return isLevel(level) ? (level - 1) / kLevelsPerMission + 1 : 0;
}
// The place of a level within its mission, 1 to 5 (the spawn point it starts on); 0 outside
// 1..20.
constexpr int slotOf(int level) {
    return isLevel(level) ? (level - 1) % kLevelsPerMission + 1 : 0;
}
// The overall number of slot `slot` of mission `mission`, exact in 64 bits for any 32-bit
// inputs (a level button's text may carry any number); callers that store it saturate it.
constexpr std::int64_t levelOf(std::int64_t mission, std::int64_t slot) {
    return (mission - 1) * kLevelsPerMission + slot;
}
// Whether winning `level` opens the next mission: every fifth level.
constexpr bool endsMission(int level) {
    return level % kLevelsPerMission == 0;
}

// What grows from mission to mission besides the level rules (the shots' damage of 5, 6, 8 and
// 5, and a clock of 120 s instead of 150 s from level 12 to 16): the range enemies fire from,
// how much it takes to destroy them, how fast they patrol, and where on its route each one
// starts. Found with tools/casual_trials.sh (docs/levels.md has the figures): a casual player
// with the third gun wins every level and keeps about 90, 87, 84 and 76 health on average in
// missions 1 to 4.
struct MissionEnemies {
    float attackRange;
    float maxHealth;
    float walkSpeed;
    // The waypoint of its route an enemy starts on. From mission 3 each starts two waypoints
    // on: robots 1 to 4 at a crossing beside the spawn point, from which they walk to the spawn
    // crossing itself, straight at the player.
    int patrolStart;
};

// The enemies of a level (`LevelSelect`); mission 1's outside the four missions.
const MissionEnemies& missionEnemies(int levelSelect);

// The scenes, by the names the scene table gives them. The mission and level screens differ
// only by the case of one letter; the constants say which is which.
namespace scene {
inline constexpr std::string_view kMainMenu = "main";
inline constexpr std::string_view kRobotScreen = "PlayerSelection";
inline constexpr std::string_view kGunScreen = "GunSelection";
inline constexpr std::string_view kMissionScreen = "levelSelection";
inline constexpr std::string_view kLevelScreen = "LevelSelection";
inline constexpr std::string_view kLevel = "levels";
inline constexpr std::string_view kDemoCity = "demoCity";

// Build indices of the first six scenes, which the screens also reach by relative index
// (the robot screen's back button goes one down, to the main menu).
inline constexpr int kMainMenuIndex = 0;
inline constexpr int kRobotScreenIndex = 1;
inline constexpr int kGunScreenIndex = 2;
inline constexpr int kMissionScreenIndex = 3;
inline constexpr int kLevelScreenIndex = 4;
inline constexpr int kLevelIndex = 5;

std::string story(int mission);  // "story1" … "story4"
std::string briefing(int level); // "brief1", "brief6", …
} // namespace scene

} // namespace campaign
