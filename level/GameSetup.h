#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

class GamePlay;
class LevelBriefing;
class LevelSummary;
namespace eng {
class SoundPlayer;
}

// The level controller on "MainCamera": sets the level up from the selected level number, runs
// the clock and the HUD texts, handles the mission statement, pause, resume and how to play,
// decides success or failure once (the `adShow` latch), pays the reward, unlocks progress and
// serves the level's buttons.
class GameSetup : public eng::Component, public GameSetupShared {
public:
    static constexpr const char* kTitlePrefix = "关卡";
    static constexpr const char* kMissionStatement = "消灭城市里的所有机器人           ";

    eng::ObjectRef timeBar;
    eng::ObjectRef howToPlay;
    eng::ObjectRef successDialogue;
    eng::ObjectRef timeUpDialogue;
    eng::ObjectRef missionStatementDialogue;
    eng::ObjectRef pauseButton;
    eng::ObjectRef pauseDialogue;
    eng::ObjectRef gameOverDialogue;
    eng::ObjectRef crashDialogue;
    std::vector<eng::ObjectRef> GamePlayObjects;
    eng::ObjectRef bikeControls, robotControls, carControls, heliControls;
    eng::Ref<eng::Text> cashText, timeText;
    eng::Ref<eng::Text> targetText; // optional
    float maxTime = 150.0f;
    bool timeUp = false;
    int rewardedCash = 0;
    eng::ObjectRef swipeSprite; // optional
    bool isTimeCount = true;
    eng::Ref<eng::Text> levelNoText, missionStatement;
    int maxTarget = 0;
    std::vector<eng::ObjectRef> PlayerSpawnPoints;
    std::vector<eng::ObjectRef> enemyRobots;
    eng::ObjectRef player;
    eng::Ref<eng::SoundPlayer> audioSource; // the object's own, taken at first run
    eng::Ref<GamePlay> gamePlay;            // the target counter beside this controller
    eng::Ref<LevelBriefing> briefing;       // optional: the briefing's English lines
    eng::Ref<LevelSummary> summary;         // optional: the success dialog's figures
    // How long the swipe hint stays up after the play button.
    float swipeHintSeconds = 3.0f;

    void awake() override;
    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    void HideUI();
    void ShowUI();
    void LevelFinish(float timeDelay);
    void GameOver(float timeDelay);
    void btn_Play();
    void Pause();
    void Resume();
    void HowToPlay();
    void btn_main();
    // The level this controller set up plus one, however often it is pressed: two presses in
    // the frame of the first must not skip a level.
    void btn_next();
    void btn_restart();
    void ChangeScene(int sceneNo);
    void CoinsDeduction(int coinsDeduction);
    void HealthIncrement(int health);
    void ButtonCheck();
    void facebook_page();
    void youtube_channel();

    // "087/150": the remaining seconds to the nearest whole number (halves to the even one),
    // then the limit, each at least three digits.
    static std::string clockText(float secondsLeft, float limit);
    // The seconds a level gets from the level last completed in this run; the scene's own
    // value for any other number (0 before the first completion).
    static float timeLimitAfter(int levelCompleted, float sceneValue);

private:
    void failIfLost();
    void succeedIfWon();
    void playSound(const std::string& clip);
    void startMusic();
    // Pause and how to play stop the clock; Resume gives the level back the clock it had.
    void stopClockForPause();
    void restoreClockAfterPause();
    bool isShown(const eng::ObjectRef& object) const;
    // Every reference not marked optional, checked once when the scene starts.
    void checkWiring() const;

    // Whether the clock ran when a pause stopped it; empty while not paused.
    std::optional<bool> clockBeforePause_;
    // `LevelSelect` as set-up found it: the level played here, and the one won when it is won.
    int playedLevel_ = 0;
};
