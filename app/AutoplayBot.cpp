#include "app/AutoplayBot.h"

#include "app/Options.h"
#include "combat/EnemyAI.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UiAutomation.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"
#include "player/RobotPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr const char* kJoystick = "LeftJoyStick";
// The stick below this moves nothing (the walker's dead zone is 0.05); just above it the robot
// turns on the spot, creeping at a few centimetres a second.
constexpr float kTurnOnlyStick = 0.08f;
// How far outside an enemy's attack range the careful bot stands, and how long it keeps a
// firing spot before it looks again (the enemy may have walked on).
constexpr float kSpareStep = 1.5f;
constexpr double kSpotLife = 0.5;
// A path corner this close counts as reached.
constexpr float kCornerReached = 1.5f;
// At the keys: further off the way to go than this the robot turns on the spot, nearer it walks
// on and turns as it goes; nearer than the last it walks straight.
constexpr float kTurnOnTheSpot = 35.0f;
constexpr float kWalkStraight = 4.0f;
// At the keys, within this of the enemy the bot presses S and the aim help turns the rest.
constexpr float kFireWithin = 8.0f;

// Degrees the flat direction `to` lies clockwise (seen from above) of `from`: the way Right
// turns the robot.
float degreesRightOf(eng::Vec3 from, eng::Vec3 to) {
    const float a = glm::degrees(std::atan2(from.x, from.z));
    const float b = glm::degrees(std::atan2(to.x, to.z));
    return eng::deltaAngle(a, b);
}

eng::Vec3 flat(eng::Vec3 v) {
    v.y = 0.0f;
    return v;
}

bool alive(const eng::GameObject& enemy) {
    const auto* health = enemy.getComponent<HealthManager>();
    return !health || !health->characterDead;
}

struct Enemies {
    std::vector<const eng::GameObject*> alive;
    const eng::GameObject* nearest = nullptr;
};

Enemies livingEnemies(const eng::World& world, eng::Vec3 from) {
    Enemies found;
    float bestDistance = std::numeric_limits<float>::max();
    for (eng::GameObject* enemy : world.findObjectsWithTag("EnemyRobot")) {
        if (!alive(*enemy)) {
            continue;
        }
        found.alive.push_back(enemy);
        const float d = eng::distance(from, enemy->transform().position());
        if (d < bestDistance) {
            found.nearest = enemy;
            bestDistance = d;
        }
    }
    return found;
}

// A path of two corners is a straight line: the enemy is in plain sight.
bool inSight(const std::vector<eng::Vec3>& path) {
    return path.size() <= 2;
}

float pathLength(eng::Vec3 from, const std::vector<eng::Vec3>& path) {
    float length = 0.0f;
    for (const eng::Vec3& corner : path) {
        length += eng::distance(from, corner);
        from = corner;
    }
    return length;
}

// Where to stand to fire at the enemy: on the walkable streets, in plain sight of it, about
// `distance` away and no closer to any of the living enemies than `tooClose`; of those spots,
// the one the robot reaches soonest. None when no direction has such a spot.
std::optional<eng::Vec3> firingSpot(const eng::Navigation& navigation,
                                    const std::vector<const eng::GameObject*>& living,
                                    eng::Vec3 from, const eng::GameObject& enemy, float distance,
                                    float tooClose) {
    constexpr int kDirections = 16;
    constexpr float kOnTheStreet = 1.0f; // how far the walkable point may lie from the circle
    const eng::Vec3 centre = enemy.transform().position();
    std::optional<eng::Vec3> best;
    float bestLength = std::numeric_limits<float>::max();
    for (int k = 0; k < kDirections; ++k) {
        const float angle = glm::two_pi<float>() * float(k) / float(kDirections);
        const eng::Vec3 wanted =
            centre + distance * eng::Vec3(std::cos(angle), 0.0f, std::sin(angle));
        const std::optional<eng::Vec3> spot = navigation.sampleNearest(wanted);
        if (!spot || eng::distance(flat(*spot), flat(wanted)) > kOnTheStreet ||
            !inSight(navigation.findPath(*spot, centre))) {
            continue;
        }
        const bool safe = std::none_of(living.begin(), living.end(), [&](const eng::GameObject* o) {
            return eng::distance(o->transform().position(), *spot) < tooClose;
        });
        if (!safe) {
            continue;
        }
        const std::vector<eng::Vec3> way = navigation.findPath(from, *spot);
        const float length = pathLength(from, way);
        if (!way.empty() && length < bestLength) {
            best = spot;
            bestLength = length;
        }
    }
    return best;
}

} // namespace

void AutoplayBot::beginFrame(eng::World& world) {
    if (stage_ == Stage::done || world.currentSceneName() != campaign::scene::kLevel) {
        return;
    }
    auto* ui = world.system<eng::UiAutomation>();
    if (!ui) {
        return;
    }
    if (stage_ == Stage::onOutcome) {
        goOn(world);
        return;
    }
    if (stage_ == Stage::waitingForPlay) {
        // A new level's statement; until it shows, the last level's outcome may still stand.
        if (world.find("missionStatementDialogue")) {
            if (style_.keysOnly) {
                // Its Play has the focus as the dialog opens: Enter alone starts the level.
                world.input().keyEvent(eng::Key::Return, true);
                world.input().keyEvent(eng::Key::Return, false);
            } else {
                ui->click(world, "btn_Play");
            }
            stage_ = Stage::playing;
            outcome_.clear();
            wasShooting_ = false;
            shots_ = 0;
            playedFrom_ = -1.0;
            target_ = nullptr;
            spotFor_ = nullptr;
            enemiesLeft_ = -1;
            standsUntil_ = 0.0;
        }
        return;
    }
    if (world.find("successDialogue")) {
        finish(world, "won");
        return;
    }
    for (const char* lost : {"timeUpDialogue", "gameOverDialogue", "crashDialogue"}) {
        if (world.find(lost)) {
            finish(world, "lost");
            return;
        }
    }
    if (playedFrom_ < 0.0) {
        playedFrom_ = world.time().time;
    }
    if (eng::GameObject* robot = world.find("PlayerRobot"); robot && robot->compareTag("Player")) {
        play(world, *robot);
    }
}

void AutoplayBot::play(eng::World& world, eng::GameObject& robot) {
    if (const auto* weapon = robot.getComponent<RobotPlay>()) {
        if (weapon->isShooting && !wasShooting_) {
            ++shots_;
            aimDegrees_ = draw(style_.tightestAim, style_.loosestAim);
        }
        wasShooting_ = weapon->isShooting;
    }
    const eng::Vec3 at = robot.transform().position();
    if (const eng::Vec3 f = flat(robot.transform().forward()); glm::length(f) > 1e-4f) {
        facing_ = glm::normalize(f);
    }
    const Enemies enemies = livingEnemies(world, at);
    const double now = world.time().time;
    const int enemiesLeft = static_cast<int>(enemies.alive.size());
    if (enemiesLeft_ >= 0 && enemiesLeft < enemiesLeft_) {
        standsUntil_ = now + draw(0.0f, static_cast<float>(style_.pauseAfterKill));
    }
    enemiesLeft_ = enemiesLeft;
    const eng::GameObject* enemy = enemies.nearest;
    if (!enemy || now < standsUntil_) {
        release(world);
        return;
    }
    if (enemy != target_) {
        target_ = enemy;
        firingDistance_ = draw(style_.nearestFiring, style_.furthestFiring);
        aimDegrees_ = draw(style_.tightestAim, style_.loosestAim);
    }
    const eng::Vec3 target = enemy->transform().position();
    const auto* navigation = world.system<eng::Navigation>();
    std::vector<eng::Vec3> path;
    if (navigation) {
        path = navigation->findPath(at, target);
    }
    const float range = glm::length(flat(target - at));
    // Too close is inside the enemy's attack range, with a step to spare.
    const auto* ai = enemy->getComponent<EnemyAI>();
    const float tooClose = style_.keepsOutOfRange && ai ? ai->attackRange + kSpareStep : 0.0f;
    if (inSight(path) && range <= firingDistance_ && range >= tooClose) {
        aimAndFire(world, robot, target);
        return;
    }
    if (tooClose > 0.0f && navigation) {
        if (spotFor_ != enemy || now >= spotUntil_) {
            // Half way between too close and too far, so that standing there is neither.
            const float between = 0.5f * (tooClose + firingDistance_);
            spot_ = firingSpot(*navigation, enemies.alive, at, *enemy, between, tooClose);
            spotFor_ = enemy;
            spotUntil_ = now + kSpotLife;
        }
        if (spot_) {
            path = navigation->findPath(at, *spot_);
        }
    }
    walkAlong(world, at, path, spot_ && spotFor_ == enemy ? *spot_ : target);
}

void AutoplayBot::aimAndFire(eng::World& world, const eng::GameObject& robot, eng::Vec3 target) {
    const eng::Vec3 toEnemy = flat(target - robot.transform().position());
    const eng::Vec3 facing = flat(robot.transform().forward());
    const float off = glm::degrees(std::acos(
        std::clamp(glm::dot(glm::normalize(facing), glm::normalize(toEnemy)), -1.0f, 1.0f)));
    if (style_.keysOnly) {
        if (off > kFireWithin) {
            holdKeys(world, degreesRightOf(facing, toEnemy) > 0.0f ? kRight : kLeft);
        } else {
            // S goes down once per volley; the next frame lets it go, as a tap does.
            holdKeys(world, (keysHeld_ & kFire) ? 0u : unsigned{kFire});
        }
        return;
    }
    if (off > aimDegrees_) {
        const eng::Vec3 turn = glm::normalize(toEnemy) * kTurnOnlyStick;
        stick(world, turn.x, turn.z);
        return;
    }
    release(world);
    if (auto* ui = world.system<eng::UiAutomation>()) {
        ui->click(world, "FireAction");
    }
}

void AutoplayBot::walkAlong(eng::World& world, eng::Vec3 at, const std::vector<eng::Vec3>& path,
                            eng::Vec3 goal) {
    eng::Vec3 next = goal;
    for (const eng::Vec3& corner : path) {
        if (eng::distance(flat(corner), flat(at)) > kCornerReached) {
            next = corner;
            break;
        }
    }
    const eng::Vec3 way = flat(next - at);
    if (glm::length(way) < 1e-3f) {
        release(world);
        return;
    }
    head(world, glm::normalize(way));
}

void AutoplayBot::head(eng::World& world, eng::Vec3 direction) {
    if (!style_.keysOnly) {
        stick(world, direction.x, direction.z);
        return;
    }
    const float off = degreesRightOf(facing_, direction);
    const unsigned side = off > 0.0f ? kRight : kLeft;
    if (std::abs(off) > kTurnOnTheSpot) {
        holdKeys(world, side);
    } else if (std::abs(off) > kWalkStraight) {
        holdKeys(world, kUp | side);
    } else {
        holdKeys(world, kUp);
    }
}

void AutoplayBot::holdKeys(eng::World& world, unsigned wanted) {
    struct Bound {
        KeyBit bit;
        eng::Key key;
    };
    for (const Bound b : {Bound{kUp, eng::Key::Up}, Bound{kLeft, eng::Key::Left},
                          Bound{kRight, eng::Key::Right}, Bound{kFire, eng::Key::S}}) {
        const bool want = (wanted & b.bit) != 0;
        if (want != ((keysHeld_ & b.bit) != 0)) {
            world.input().keyEvent(b.key, want);
        }
    }
    keysHeld_ = wanted;
}

float AutoplayBot::draw(float low, float high) {
    // A fixed generator (not the standard library's distributions, which differ between
    // libraries), so that a seed plays the same everywhere.
    draws_ = draws_ * 1664525u + 1013904223u;
    const float unit = static_cast<float>(draws_ >> 8) / static_cast<float>(1u << 24);
    return low + (high - low) * unit;
}

// Holds the stick so that the robot heads along the world direction (x, z): the walker reads
// the stick relative to where the camera looks.
void AutoplayBot::stick(eng::World& world, float x, float z) {
    eng::Vec3 forward = eng::kForward;
    if (const eng::GameObject* camera = world.find("MainCamera")) {
        forward = flat(camera->transform().forward());
    }
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : eng::kForward;
    const eng::Vec3 right(forward.z, 0.0f, -forward.x);
    const eng::Vec3 want(x, 0.0f, z);
    if (auto* ui = world.system<eng::UiAutomation>()) {
        // Refused while the robot aims (the joystick is switched off then); the next frame
        // tries again.
        stickHeld_ =
            ui->joystick(world, kJoystick, glm::dot(want, right), glm::dot(want, forward)).empty();
    }
}

void AutoplayBot::release(eng::World& world) {
    holdKeys(world, 0);
    if (!stickHeld_) {
        return;
    }
    if (auto* ui = world.system<eng::UiAutomation>()) {
        ui->joystickEnd(world, kJoystick);
    }
    stickHeld_ = false;
}

void AutoplayBot::finish(eng::World& world, const char* outcome) {
    release(world);
    outcome_ = outcome;
    float health = 0.0f;
    if (const eng::GameObject* robot = world.find("PlayerRobot")) {
        if (const auto* h = robot->getComponent<HealthManager>()) {
            health = h->currentHealth;
        }
    }
    const double seconds = playedFrom_ < 0.0 ? 0.0 : world.time().time - playedFrom_;
    std::printf("level %d: %s, %.1f s, health %.0f, shots %d\n", LevelSelectionShared::LevelSelect,
                outcome, seconds, static_cast<double>(health), shots_);
    const bool won = outcome_ == "won";
    ++levelsPlayed_;
    levelsWon_ += won ? 1 : 0;
    wonLast_ = won && LevelSelectionShared::LevelSelect >= kLastLevel;
    campaignShots_ += shots_;
    campaignSeconds_ += seconds;
    stage_ = Stage::onOutcome;
    outcomeShown_ = std::chrono::steady_clock::now();
    if (mode_ == Mode::oneLevel ||
        (mode_ == Mode::campaign && (!won || LevelSelectionShared::LevelSelect >= kLastLevel))) {
        stage_ = Stage::done;
    }
    if (stage_ == Stage::done && mode_ == Mode::campaign) {
        std::printf("campaign: won %d of %d levels, %.1f s, shots %d\n", levelsWon_, levelsPlayed_,
                    campaignSeconds_, campaignShots_);
        world.services().quitRequested = endsRun_;
    }
    std::fflush(stdout);
}

// Leaves the outcome dialog the way a player would: next after a win, restart after a loss
// (the attract mode only, and only after its pause).
void AutoplayBot::goOn(eng::World& world) {
    if (mode_ == Mode::attract &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - outcomeShown_).count() <
            kAttractPause) {
        return;
    }
    const bool last = LevelSelectionShared::LevelSelect >= kLastLevel;
    const char* button = outcome_ == "won" && !last ? "btn_next" : "btn_restart";
    if (auto* ui = world.system<eng::UiAutomation>(); ui && ui->click(world, button).empty()) {
        stage_ = Stage::waitingForPlay;
    }
}

AutoplayBot* addAutoplayBot(eng::World& world, const Options& options, bool windowed) {
    if (!options.autoplay) {
        return nullptr;
    }
    const AutoplayBot::Mode mode = options.autoplayCampaign      ? AutoplayBot::Mode::campaign
                                   : windowed && !options.frames ? AutoplayBot::Mode::attract
                                                                 : AutoplayBot::Mode::oneLevel;
    AutoplayBot::Style style = options.autoplayCasual ? AutoplayBot::casual(*options.autoplayCasual)
                                                      : AutoplayBot::careful();
    style.keysOnly = options.autoplayKeys; // either player at the keyboard
    return world.addSystemFirst<AutoplayBot>(mode, /*endsRun=*/!options.frames, style);
}
