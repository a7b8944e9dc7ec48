#pragma once

#include "platform/EngineSystem.h"

#include <chrono>
#include <string>
#include <vector>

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
// In a campaign it then presses the success dialog's next button and plays on, up to level
// 20 or the first level lost, writes a summary line and may ask the run to end:
//   campaign: won W of P levels, S s, shots K
// As an attract mode (a window run without a set number of frames) it presses next, or
// restart after a loss, once the outcome has shown for a few seconds of real time.
class AutoplayBot final : public eng::EngineSystem {
public:
    enum class Mode { oneLevel, campaign, attract };
    static constexpr int kLastLevel = 20;
    static constexpr double kAttractPause = 5.0; // real seconds on the outcome dialog

    // endsRun: a campaign asks the run to end after its summary (without it, as in a run of a
    // set number of frames, it stays on the last outcome dialog).
    explicit AutoplayBot(Mode mode = Mode::oneLevel, bool endsRun = true)
        : mode_(mode), endsRun_(endsRun) {}

    // Closer than this, with the enemy in plain sight, the robot stops to aim and fire: inside
    // the enemies' look-at range (so the target stands still) and outside their attack range
    // (9 at most, docs/levels.md).
    static constexpr float kFiringDistance = 14.0f;
    static constexpr float kAimDegrees = 3.0f;

    void beginFrame(eng::World& world) override;

    // The level is over (a campaign: every level it will play is over).
    bool finished() const { return stage_ == Stage::done; }
    const std::string& outcome() const { return outcome_; } // "won", "lost" or empty
    // A campaign that lost a level or has not yet won level 20.
    bool campaignFailed() const {
        return mode_ == Mode::campaign && (levelsWon_ < levelsPlayed_ || !wonLast_);
    }

private:
    void play(eng::World& world, eng::GameObject& robot);
    void stick(eng::World& world, float x, float y);
    void release(eng::World& world);
    void finish(eng::World& world, const char* outcome);
    void goOn(eng::World& world);

    enum class Stage { waitingForPlay, playing, onOutcome, done };
    Mode mode_;
    bool endsRun_;
    Stage stage_ = Stage::waitingForPlay;
    std::chrono::steady_clock::time_point outcomeShown_;
    int levelsPlayed_ = 0;
    int levelsWon_ = 0;
    bool wonLast_ = false;
    int campaignShots_ = 0;
    double campaignSeconds_ = 0.0;
    std::string outcome_;
    bool stickHeld_ = false;
    bool wasShooting_ = false;
    int shots_ = 0;
    double playedFrom_ = -1.0;
};
