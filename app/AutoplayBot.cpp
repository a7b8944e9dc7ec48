#include "app/AutoplayBot.h"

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
#include <vector>

namespace {

constexpr const char* kJoystick = "LeftJoyStick";
// The stick below this moves nothing (the walker's dead zone is 0.05); just above it the robot
// turns on the spot, creeping at a few centimetres a second.
constexpr float kTurnOnlyStick = 0.08f;
// A path corner this close counts as reached.
constexpr float kCornerReached = 1.5f;

eng::Vec3 flat(eng::Vec3 v) {
    v.y = 0.0f;
    return v;
}

bool alive(const eng::GameObject& enemy) {
    const auto* health = enemy.getComponent<HealthManager>();
    return !health || !health->characterDead;
}

eng::GameObject* nearestEnemy(const eng::World& world, eng::Vec3 from) {
    eng::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (eng::GameObject* enemy : world.findObjectsWithTag("EnemyRobot")) {
        const float d = eng::distance(from, enemy->transform().position());
        if (alive(*enemy) && d < bestDistance) {
            best = enemy;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

void AutoplayBot::beginFrame(eng::World& world) {
    if (stage_ == Stage::done || world.currentSceneName() != "levels") {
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
            ui->click(world, "btn_Play");
            stage_ = Stage::playing;
            outcome_.clear();
            wasShooting_ = false;
            shots_ = 0;
            playedFrom_ = -1.0;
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
        shots_ += weapon->isShooting && !wasShooting_ ? 1 : 0;
        wasShooting_ = weapon->isShooting;
    }
    const eng::Vec3 at = robot.transform().position();
    const eng::GameObject* enemy = nearestEnemy(world, at);
    if (!enemy) {
        release(world);
        return;
    }
    const eng::Vec3 target = enemy->transform().position();
    std::vector<eng::Vec3> path;
    if (const auto* navigation = world.system<eng::Navigation>()) {
        path = navigation->findPath(at, target);
    }
    // A path of two corners is a straight line: the enemy is in plain sight.
    const bool inSight = path.size() <= 2;
    const eng::Vec3 toEnemy = flat(target - at);
    if (inSight && glm::length(toEnemy) <= kFiringDistance) {
        const eng::Vec3 facing = flat(robot.transform().forward());
        const float off = glm::degrees(std::acos(
            std::clamp(glm::dot(glm::normalize(facing), glm::normalize(toEnemy)), -1.0f, 1.0f)));
        if (off > kAimDegrees) {
            const eng::Vec3 turn = glm::normalize(toEnemy) * kTurnOnlyStick;
            stick(world, turn.x, turn.z);
            return;
        }
        release(world);
        if (auto* ui = world.system<eng::UiAutomation>()) {
            ui->click(world, "FireAction");
        }
        return;
    }
    eng::Vec3 next = target;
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
    const eng::Vec3 dir = glm::normalize(way);
    stick(world, dir.x, dir.z);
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
