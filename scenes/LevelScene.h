#pragma once

#include "platform/World.h"

// The one level scene "levels": the city, the player's robot, five spawn points, five hidden
// enemy robots, the camera with the level controller, the HUD, the control sets and every
// dialog of a level. docs/scenes.md lists its named objects.
void buildLevelScene(eng::World& world);

// The how-to-play panel's text: every key the level takes, wrapped by the label in its box.
namespace how_to_play {
inline constexpr const char* kText = "Walk and turn with the arrow keys or the left stick.\n"
                                     "Fire with S or the FIRE button.\n"
                                     "Transform with 1 (bike), 2 (car) or 3 (helicopter);\n"
                                     "any of them turns the vehicle back into the robot.\n"
                                     "Drive with the arrow keys; Space brakes, Shift boosts.\n"
                                     "Fly with the arrow keys; W climbs, X sinks, A and D turn.\n"
                                     "Esc pauses. Destroy every enemy robot in time.";
inline constexpr eng::Vec2 kBox{720.0f, 280.0f}; // reference pixels of the 1280 x 720 canvas
inline constexpr float kFontSize = 22.0f;
} // namespace how_to_play
