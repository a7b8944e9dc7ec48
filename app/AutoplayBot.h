#pragma once

#include "core/Campaign.h"
#include "frontend/LevelSelection.h"
#include "platform/EngineSystem.h"
#include "platform/Math.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
} // namespace eng
struct Options;

// Plays the level it starts on through the player's own controls, as a person would: it presses
// the mission statement's play button, walks the robot along the navigation mesh towards the
// nearest living enemy robot on the left joystick (the careful style: to a spot in sight of it
// and outside its attack range), turns to face it and presses the fire button (the keys style:
// the same with the arrow keys and S), and stops once
// an outcome dialog shows, where it stays. It reads the scene (where the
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
    static constexpr int kLastLevel = campaign::kLevels;
    static constexpr double kAttractPause = 5.0; // real seconds on the outcome dialog

    // How the bot plays. Closer than the firing distance, with the enemy in plain sight, the
    // robot stops to aim, and fires once it faces the enemy within the aim.
    struct Style {
        // Inside the enemies' look-at range (so the target stands still) and outside their
        // attack range (10 at most, docs/levels.md).
        float nearestFiring = 14.0f;
        float furthestFiring = 14.0f; // a distance is drawn from [nearest, furthest] per enemy
        // Degrees off the enemy a shot may leave, drawn from [tightest, loosest] per shot. The
        // enemy's body is about 2.6 degrees wide either side at 14 units.
        float tightestAim = 1.5f;
        float loosestAim = 1.5f;
        double pauseAfterKill = 0.0; // game seconds standing still after an enemy dies, at most
        unsigned seed = 0;           // the draws, so that a casual run can be repeated
        // Fires only from outside the enemy's attack range, walking to a spot in sight of it
        // first where it must.
        bool keepsOutOfRange = true;
        // Moves, turns and fires through the keys alone (Up, Left, Right and S) and starts the
        // level with Enter, as a person at a keyboard does; otherwise through the on-screen
        // joystick and buttons.
        bool keysOnly = false;
    };
    static Style careful() { return {}; }
    // A person who plays reasonably but not well: fires from anywhere between 8 and 15 units
    // (so often inside an enemy's attack range), lets a shot go anywhere within 6 degrees of
    // the enemy (so misses more the further it stands), and stops to look round for up to
    // 1.5 s after each kill. The seed stands for one person's try.
    static Style casual(unsigned seed) { return {8.0f, 15.0f, 0.5f, 6.0f, 1.5, seed, false}; }

    // endsRun: a campaign asks the run to end after its summary (without it, as in a run of a
    // set number of frames, it stays on the last outcome dialog).
    explicit AutoplayBot(Mode mode = Mode::oneLevel, bool endsRun = true, Style style = careful())
        : mode_(mode), endsRun_(endsRun), style_(style), draws_(style.seed * 2654435761u) {}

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
    void aimAndFire(eng::World& world, const eng::GameObject& robot, eng::Vec3 target);
    void walkAlong(eng::World& world, eng::Vec3 at, const std::vector<eng::Vec3>& path,
                   eng::Vec3 goal);
    // Heads the robot along the world direction (x, z): on the stick, or turning with the side
    // keys and walking with Up.
    void head(eng::World& world, eng::Vec3 direction);
    void stick(eng::World& world, float x, float y);
    void release(eng::World& world);
    // Holds exactly the keys of `wanted` among Up, Left, Right and S.
    enum KeyBit : unsigned { kUp = 1, kLeft = 2, kRight = 4, kFire = 8 };
    void holdKeys(eng::World& world, unsigned wanted);
    void finish(eng::World& world, const char* outcome);
    void goOn(eng::World& world);
    float draw(float low, float high); // uniform in [low, high], from the style's seed

    enum class Stage { waitingForPlay, playing, onOutcome, done };
    Mode mode_;
    bool endsRun_;
    Style style_;
    std::uint32_t draws_;
    const eng::GameObject* target_ = nullptr; // compared only, never followed
    float firingDistance_ = 0.0f;
    float aimDegrees_ = 0.0f;
    const eng::GameObject* spotFor_ = nullptr; // compared only, never followed
    std::optional<eng::Vec3> spot_;
    double spotUntil_ = 0.0;
    int enemiesLeft_ = -1;
    double standsUntil_ = 0.0;
    Stage stage_ = Stage::waitingForPlay;
    std::chrono::steady_clock::time_point outcomeShown_;
    int levelsPlayed_ = 0;
    int levelsWon_ = 0;
    bool wonLast_ = false;
    int campaignShots_ = 0;
    double campaignSeconds_ = 0.0;
    std::string outcome_;
    bool stickHeld_ = false;
    unsigned keysHeld_ = 0;
    eng::Vec3 facing_{0.0f, 0.0f, 1.0f}; // the robot's flat forward this frame
    bool wasShooting_ = false;
    int shots_ = 0;
    double playedFrom_ = -1.0;
};

// The bot the command line asks for, added first to the world's systems; none without
// --autoplay. A campaign plays its 20 levels; a window run of no set length plays on as an
// attract mode; otherwise it plays one level. With --frames it never ends the run, so a run of
// set length stays on its last outcome dialog to the end. Casual with --autoplay-casual, else
// careful; either at the keyboard with --autoplay-keys.
AutoplayBot* addAutoplayBot(eng::World& world, const Options& options, bool windowed);
