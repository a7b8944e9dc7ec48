#pragma once

#include <string>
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
// The fastest win of a level in whole seconds, one key a level ("BestTime1" … "BestTime20");
// absent (0) until the level is first won.
std::string bestTimeKey(int level);

int read(const eng::KeyValueStore& store, std::string_view key);
void write(eng::KeyValueStore& store, std::string_view key, int value);
// A read-modify-write at the moment of the action; no component keeps a cached copy.
void add(eng::KeyValueStore& store, std::string_view key, int amount);
// Writes value only when the stored one is smaller (unlocks only ever raise).
void raiseTo(eng::KeyValueStore& store, std::string_view key, int value);

// A bought flag ("Player2Buy", "Gun4", ...) reads as bought exactly when it holds 1; any other
// value, whoever wrote it, reads as not bought.
bool bought(const eng::KeyValueStore& store, std::string_view key);
// A purchase at the moment of the tap: when the item does not read as bought and the cash covers
// the price, writes its flag 1 and takes the price from "CashPref". Otherwise nothing changes,
// so a second tap in the same frame (before the screen has hidden its buy button) neither buys
// again nor takes the cash below what the first tap left. True when it bought.
bool buy(eng::KeyValueStore& store, std::string_view key, int price);

} // namespace progress
