#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <string>

namespace eng {
class KeyValueStore;
}

// What the success dialog says about the level just won: the cash it earned (the reward and
// every enemy's pay), the time it took, the health left and the best time for that level, kept
// in the progress store under "BestTime<level>" and only ever improved.
//   update()          counts the game time between the play button and the last target.
//   startClock()      the play button: the run's clock starts from 0.
//   stopClock()       the last target went down (or the player died): the first call counts.
//   showWon(level, r) the success handling: writes the texts, keeps the best time.
class LevelSummary : public eng::Component {
public:
    eng::Ref<eng::Text> cashEarnedText, timeTakenText, healthLeftText, bestTimeText;

    void update() override;
    void inspect(eng::Inspector& out) const override;

    void startClock();
    void stopClock();
    void showWon(int level, int rewardedCash);

    float secondsPlayed() const { return secondsPlayed_; }

    // "1:07": whole seconds as minutes and two-digit seconds.
    static std::string clockText(int seconds);
    // The stored best time of a level in seconds; 0 when there is none (never won, or a value
    // below 0 that no run can have made, which is logged once and read as none).
    static int bestTime(const eng::KeyValueStore& store, int level);
    struct Record {
        int best = 0;          // the best time after the run; 0 outside the campaign's levels
        bool improved = false; // this run set it
    };
    // Keeps `seconds` as the level's best time when there is none or it is faster. Numbers
    // outside the campaign's levels keep nothing.
    static Record recordTime(eng::KeyValueStore& store, int level, int seconds);

private:
    bool running_ = false;
    bool stopped_ = false;
    float secondsPlayed_ = 0.0f;
};
