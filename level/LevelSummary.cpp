/*
 * Times one run of a level and, once it is won, turns the result into the dialog's texts.
 * startClock() lets update() add up frame times until stopClock() freezes the sum; showWon() then
 * rounds it, passes it to recordTime() and writes the labels. Best times are read through
 * bestTime(), so a negative stored value counts as none.
 */
#include "level/LevelSummary.h"

#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "core/SharedState.h"
#include "level/HealthManager.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void write(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get()) {
        t->text = text;
    }
}

} // namespace

void LevelSummary::update() {
    if (running_) {
        secondsPlayed_ += time().deltaTime;
    }
}

void LevelSummary::startClock() {
    // Nothing here clears stopped_, so one component times one run: a start after the stop must
    // not wipe the time showWon() reports.
    if (stopped_) {
        return;
    }
    running_ = true;
    secondsPlayed_ = 0.0f;
}

void LevelSummary::stopClock() {
    // The target counter asks for the finish every frame until the level ends: the first ask
    // is the moment the last target went down.
    if (running_) {
        // Only a running clock is stopped for good: a stop before startClock() leaves stopped_
        // false, and the start still works.
        running_ = false;
        stopped_ = true;
    }
}

void LevelSummary::showWon(int level, int rewardedCash) {
    stopClock();
    // Widened to 64 bits before the product and the sum, so neither overflows int; a negative
    // target count pays nothing.
    const std::int64_t earned =
        std::int64_t{rewardedCash} +
        std::int64_t{HealthManager::kCashPerEnemy} * std::max(0, GamePlayShared::targetCount);
    write(cashEarnedText, "Cash earned " + std::to_string(earned));

    // At least a second: a stored 0 means the level was never won.
    const int seconds = std::max(1, static_cast<int>(std::lround(secondsPlayed_)));
    write(timeTakenText, "Time " + clockText(seconds));

    float health = 0.0f;
    if (eng::GameObject* shown = world().findWithTag("Player")) {
        if (const HealthManager* h = shown->getComponent<HealthManager>()) {
            health = h->currentHealth;
        }
    }
    // Alive with half a point left still reads as alive.
    write(healthLeftText, "Health left " + std::to_string(std::max(0, int(std::ceil(health)))));

    eng::KeyValueStore& store = world().store();
    const Record record = recordTime(store, level, seconds);
    // The time passed in is at least 1, so best is 0 only for a number outside the campaign; the
    // label is then cleared.
    if (record.best > 0) {
        write(bestTimeText,
              "Best time " + clockText(record.best) + (record.improved ? "  New best!" : ""));
    } else {
        write(bestTimeText, "");
    }
}

std::string LevelSummary::clockText(int seconds) {
    seconds = std::max(0, seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

int LevelSummary::bestTime(const eng::KeyValueStore& store, int level) {
    if (!campaign::isLevel(level)) {
        return 0;
    }
    const std::string key = progress::bestTimeKey(level);
    const int stored = progress::read(store, key);
    if (stored < 0) {
        eng::logWarning(key + " holds " + std::to_string(stored) +
                        ", which no run makes; the level has no best time until it is won");
        return 0;
    }
    return stored;
}

LevelSummary::Record LevelSummary::recordTime(eng::KeyValueStore& store, int level, int seconds) {
    const int best = bestTime(store, level);
    // A tie improves nothing: with 70 stored, a run of 70 returns {70, false}, and only 69 or less
    // is written.
    if (!campaign::isLevel(level) || seconds <= 0 || (best > 0 && best <= seconds)) {
        return {best, false};
    }
    progress::write(store, progress::bestTimeKey(level), seconds);
    return {seconds, true};
}

void LevelSummary::inspect(eng::Inspector& out) const {
    out.field("secondsPlayed", static_cast<double>(secondsPlayed_));
}
