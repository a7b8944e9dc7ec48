#pragma once

#include "platform/render/GraphicsPreset.h"

#include <optional>
#include <string_view>

namespace eng {
class KeyValueStore;
class World;
} // namespace eng

// The player's own settings, kept as integers in the progress store beside the progress. They
// are read with their own defaults (an absent volume is full, absent pausing is on), never
// with the progress keys' 0.
namespace player_settings {

inline constexpr std::string_view MusicVolume = "MusicVolume";     // 0-100, default 100
inline constexpr std::string_view EffectsVolume = "EffectsVolume"; // 0-100, default 100
inline constexpr std::string_view Fullscreen = "Fullscreen";       // 1: fullscreen window
// 1 (default): the game pauses and goes quiet while its window is in the background.
inline constexpr std::string_view PauseOnFocusLoss = "PauseOnFocusLoss";
// 1 (default): while the robot aims or the fire control is held it turns onto the living enemy
// nearest its aim, and every form's shots bend onto it (see player/AimAssist.h).
inline constexpr std::string_view AimAssist = "AimAssist";
// 1 (default): the chase camera looks past the robot's shoulder (see player/CameraFollow.h).
inline constexpr std::string_view ShoulderCamera = "ShoulderCamera";

// The graphics preset as eng::GraphicsPreset numbers it: 0 auto (default), 1 low, 2 medium,
// 3 high (see platform/render/GraphicsPreset.h).
inline constexpr std::string_view Graphics = "Graphics";

inline constexpr int kMaxVolume = 100;

// A volume as stored, brought into 0-100 (a damaged value must not blast or go negative).
int volume(const eng::KeyValueStore& store, std::string_view key);
bool fullscreen(const eng::KeyValueStore& store);
bool pauseOnFocusLoss(const eng::KeyValueStore& store);
bool aimAssist(const eng::KeyValueStore& store);
bool shoulderCamera(const eng::KeyValueStore& store);
// The stored preset; a value that names none reads as auto.
eng::GraphicsPreset graphics(const eng::KeyValueStore& store);
// The stored value when it names no preset (a damaged store), else nothing.
std::optional<int> unknownGraphics(const eng::KeyValueStore& store);

// Hands the stored volumes to the world's sound system (at launch and after every change).
void applyVolumes(eng::World& world);

} // namespace player_settings
