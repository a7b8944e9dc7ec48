#pragma once

#include <string_view>

namespace eng {
class KeyValueStore;
}

// The progress store: integers under these keys in the persistent store. An absent key reads
// as 0, so an absent key and a stored 0 mean the same everywhere; the game never deletes a key.
namespace progress {

inline constexpr std::string_view InitialState = "InitialState"; // 1 once the first cash came
inline constexpr std::string_view CashPref = "CashPref";         // the player's cash
inline constexpr std::string_view LevelOpen = "LevelOpen";       // highest unlocked level 1-20
inline constexpr std::string_view MissionOpen = "MissionOpen";   // highest unlocked mission 1-4
inline constexpr std::string_view Player1Buy = "Player1Buy";
inline constexpr std::string_view Player2Buy = "Player2Buy";
inline constexpr std::string_view Player3Buy = "Player3Buy";
inline constexpr std::string_view Gun4 = "Gun4";
inline constexpr std::string_view Gun5 = "Gun5";
inline constexpr std::string_view TankSelected = "TankSelected"; // gun last tapped, 0-4

int read(const eng::KeyValueStore& store, std::string_view key);
void write(eng::KeyValueStore& store, std::string_view key, int value);
// A read-modify-write at the moment of the action; no component keeps a cached copy.
void add(eng::KeyValueStore& store, std::string_view key, int amount);
// Writes value only when the stored one is smaller (unlocks only ever raise).
void raiseTo(eng::KeyValueStore& store, std::string_view key, int value);

} // namespace progress
