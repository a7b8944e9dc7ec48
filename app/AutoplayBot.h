#pragma once

#include "platform/EngineSystem.h"

#include <string>

namespace eng {
class GameObject;
} // namespace eng

// Plays the level it starts on through the player's own controls, as a person would: it presses
// the mission statement's play button, walks the robot along the navigation mesh towards the
// nearest living enemy robot on the left joystick, turns to face it and presses the fire
// button, and stops once an outcome dialog shows, where it stays. It reads the scene (where the
// enemies and the robot are) but writes no game state. Added before the user interface
// (`world.addSystemFirst`), so its presses reach the frame they are made in.
// When the outcome shows it writes one line to standard output:
//   level N: won|lost, S s, health H, shots K
class AutoplayBot final : public eng::EngineSystem {
public:
    // Closer than this, with the enemy in plain sight, the robot stops to aim and fire: inside
    // the enemies' look-at range (so the target stands still) and outside their attack range.
    static constexpr float kFiringDistance = 14.0f;
    static constexpr float kAimDegrees = 3.0f;

    void beginFrame(eng::World& world) override;

    bool finished() const { return !outcome_.empty(); }
    const std::string& outcome() const { return outcome_; } // "won", "lost" or empty

private:
    void play(eng::World& world, eng::GameObject& robot);
    void stick(eng::World& world, float x, float y);
    void release(eng::World& world);
    void finish(eng::World& world, const char* outcome);

    std::string outcome_;
    bool stickHeld_ = false;
    bool wasShooting_ = false;
    int shots_ = 0;
    double playedFrom_ = -1.0;
};
