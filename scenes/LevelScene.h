#pragma once

#include "platform/World.h"

// The one level scene "levels": the city, the player's robot, five spawn points, five hidden
// enemy robots, the camera with the level controller, the HUD, the control sets and every
// dialog of a level. docs/scenes.md lists its named objects.
void buildLevelScene(eng::World& world);

// The how-to-play panel's text: every key the level takes, wrapped by the label in its box.
namespace how_to_play {
inline constexpr const char* kText =
    "Walk and turn with the arrow keys or the left stick, and fire with S or the FIRE button. "
    "1, 2 and 3 turn the robot into the bike, the car and the helicopter; any of them turns "
    "it back into the robot. Drive with the arrow keys, brake hard with Space and boost the "
    "bike with Shift. The helicopter flies with the arrow keys, climbs with W, sinks with X "
    "and turns with A and D. Esc pauses the game. Destroy every enemy robot in time.";
inline constexpr eng::Vec2 kBox{700.0f, 260.0f}; // reference pixels of the 1280 x 720 canvas
inline constexpr float kFontSize = 25.0f;
} // namespace how_to_play
