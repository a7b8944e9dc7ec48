/*
 * Runs one level from set-up to its decided end. awake places the player and shows the enemies for
 * the selected level, start resets the run's state and opens the mission statement, and update
 * then refreshes the texts, reads Escape and looks for a loss before a win. Other components
 * report through LevelFinish and GameOver, which set a shared flag after a delay; update acts on
 * that flag in a later step. adShow is the latch between the outcomes: start sets it, and
 * whichever outcome comes first clears it. Pause, how to play and Resume share the game's time
 * scale and the saved clock state.
 */
#include "level/GameSetup.h"

#include "core/Campaign.h"
#include "core/GameSettings.h"
#include "core/ProgressKeys.h"
#include "core/Saturate.h"
#include "level/GamePlay.h"
#include "level/HealthManager.h"
#include "level/LevelBriefing.h"
#include "level/LevelSummary.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/Task.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// A whole number with at least three digits, the sign in front: 87 → "087", -3 → "-003".
// Written every frame: without a format string.
std::string threeDigits(long value) {
    // Negating in unsigned arithmetic keeps the most negative long defined, where -value would
    // overflow.
    const unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    char digits[24];
    // to_chars writes no terminator, so the length comes from the end pointer it returns. A 64-bit
    // magnitude has at most 20 digits, which fits the 24 characters.
    const std::size_t count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    std::string out;
    if (value < 0) {
        out += '-';
    }
    // The test comes before the subtraction because count is unsigned: for 1234 the count is 4,
    // and 3 - 4 would wrap to a huge padding. For 7 the count is 1 and two zeros go in.
    out.append(count < 3 ? 3 - count : 0, '0');
    out.append(digits, count);
    return out;
}

// To the nearest whole number, exact halves to the even neighbour (the default rounding
// mode, which the game never changes).
long roundHalfEven(float value) {
    // For example 2.5 gives 2 and 3.5 gives 4.
    return std::lrint(value);
}

// Spawn point and enemy `index` (from 0) belong to the level of that place in its mission.
bool matchesLevel(int level, int index) {
    // Slots count from 1 and list indexes from 0, so index 2 matches slot 3.
    return campaign::slotOf(level) == index + 1;
}

} // namespace

std::string GameSetup::clockText(float secondsLeft, float limit) {
    // With 86.5 seconds left of 150 the text is "086/150", because the half goes to the even 86.
    return threeDigits(roundHalfEven(secondsLeft)) + "/" + threeDigits(roundHalfEven(limit));
}

// start passes levelNo, which holds the last level won and not the one about to be played. After
// winning level 10 the next start still gets 150 seconds; after winning level 11 it gets 120.
float GameSetup::timeLimitAfter(int levelCompleted, float sceneValue) {
    if (levelCompleted >= 1 && levelCompleted <= 10) {
        return 150.0f;
    }
    if (levelCompleted >= 11 && levelCompleted <= 15) {
        return 120.0f;
    }
    return sceneValue;
}

// Must run before start, which copies the counter's maxTarget into the HUD's own. The selected
// level is kept in playedLevel_ because the shared LevelSelect can change while this scene is
// still up.
void GameSetup::awake() {
    checkWiring();
    const int level = LevelSelectionShared::LevelSelect;
    playedLevel_ = level;
    for (std::size_t i = 0; i < PlayerSpawnPoints.size(); ++i) {
        eng::GameObject* spawn = PlayerSpawnPoints[i].get();
        // A missing spawn point skips the whole step, so the counter then keeps the maxTarget it
        // already had.
        if (!matchesLevel(level, static_cast<int>(i)) || !spawn) {
            continue;
        }
        if (eng::GameObject* p = player.get()) {
            p->transform().setPosition(spawn->transform().position());
            p->transform().setRotation(spawn->transform().rotation());
        }
        if (GamePlay* counter = gamePlay.get()) {
            // The target equals the slot: slot 3 matches index 2 and asks for 3 kills, the same
            // number of enemies the loop below shows.
            counter->maxTarget = static_cast<int>(i) + 1;
        }
    }
    for (std::size_t i = 0; i < enemyRobots.size(); ++i) {
        if (!matchesLevel(level, static_cast<int>(i))) {
            continue;
        }
        // Enemies add up through a mission: slot 3 shows indexes 0, 1 and 2. Enemies after the
        // matching index are left as the scene has them.
        for (std::size_t k = 0; k <= i; ++k) {
            setShown(enemyRobots[k], true);
        }
    }
}

void GameSetup::start() {
    timePassed = 0.0f;
    if (GamePlay* counter = gamePlay.get()) {
        maxTarget = counter->maxTarget;
    }
    if (eng::Text* title = levelNoText.get()) {
        title->text = std::string(kTitlePrefix) + std::to_string(LevelSelectionShared::LevelSelect);
    }
    if (eng::Text* statement = missionStatement.get()) {
        statement->text = kMissionStatement;
    }
    // Has to come before maxTime is used as the starting value of the clock and in the briefing.
    maxTime = timeLimitAfter(levelNo, maxTime);

    setShown(missionStatementDialogue, true);
    // Arms the outcome latch. Until it is set again here, a decided level can neither fail nor
    // succeed a second time.
    adShow = true;
    rewardedCash = 20;
    // A scene left from a pause may have set the time scale to 0, so each level start puts it back
    // to 1.
    world().time().timeScale = 1.0f;
    // Despite its name, timePassed holds the seconds left: it starts at the limit and counts down
    // to 0.
    timePassed = maxTime;
    // Blocks Escape from opening the pause dialog while the mission statement is up; btn_Play
    // lifts it.
    pauseActive = true;
    timeUp = false;
    // isLevelFinish and gameOver are shared flags outside this object, so without the reset an
    // earlier level's result could decide this one at its first update.
    isLevelFinish = false;
    gameOver = false;
    isCrashed = false;

    setShown(timeBar, isTimeCount);
    if (LevelBriefing* lines = briefing.get()) {
        // Written late in start because the lines need the final target, limit and clock setting.
        lines->write(LevelSelectionShared::LevelSelect, maxTarget, maxTime, isTimeCount);
    }
    startMusic();
}

void GameSetup::update() {
    if (gameOver) {
        setShown(missionStatementDialogue, false);
    }
    if (eng::Text* targets = targetText.get()) {
        // The subtraction is done in 64 bits, so two int values cannot overflow before saturate
        // narrows the result.
        targets->text =
            std::to_string(saturate(std::int64_t{maxTarget} - GamePlayShared::targetCount));
    }
    if (isTimeCount) {
        // Only a running clock is counted down. With isTimeCount off, timePassed keeps its value
        // and does not run out by itself.
        timePassed -= time().deltaTime;
        if (eng::Text* clock = timeText.get()) {
            clock->text = clockText(timePassed, maxTime);
        }
    }
    if (eng::Text* cash = cashText.get()) {
        cash->text = std::to_string(progress::read(world().store(), progress::CashPref));
    }
    if (world().input().getKeyDown(eng::Key::Escape)) {
        // How to play is tested first because HowToPlay does not set pauseActive, so that flag
        // alone cannot tell that the page is open. With only the pause dialog up, Escape does
        // nothing.
        if (isShown(howToPlay)) {
            Resume();
        } else if (!pauseActive) {
            Pause();
        }
    }
    // The order settles a tie: if a loss and a win are both due in one frame, failIfLost clears
    // adShow and succeedIfWon then returns at once.
    failIfLost();
    succeedIfWon();
}

// Turns the first of three causes, time, death or crash, into one failure dialog. The cause flags
// may stay set, so adShow is what keeps the later frames out.
void GameSetup::failIfLost() {
    const bool outOfTime = timePassed <= 0.0f && !timeUp;
    if (!(outOfTime || gameOver || isCrashed) || !adShow) {
        return;
    }
    // Set for each kind of loss, not just for an empty clock.
    timeUp = true;
    adShow = false;
    // A decided level takes no more pausing, as after a success.
    pauseActive = true;
    playSound("levelFailed");
    setShown(pauseButton, false);
    // One dialog at most, in this order of rank: a crash hides a death, and a death hides an empty
    // clock.
    if (isCrashed) {
        setShown(crashDialogue, true);
    } else if (gameOver) {
        setShown(gameOverDialogue, true);
    } else if (timePassed <= 0.0f) {
        setShown(timeUpDialogue, true);
    }
    HideUI();
    world().services().ads->showInterstitial(2);
}

// Pays out and unlocks once per level. adShow is cleared before the cash is added, so later frames
// with isLevelFinish still true add nothing.
void GameSetup::succeedIfWon() {
    if (!isLevelFinish || !adShow) {
        return;
    }
    eng::KeyValueStore& store = world().store();
    adShow = false;
    progress::add(store, progress::CashPref, rewardedCash);
    playSound("levelComplete");
    pauseActive = true;
    if (LevelSummary* figures = summary.get()) {
        figures->showWon(playedLevel_, rewardedCash);
    }
    setShown(successDialogue, true);
    world().services().ads->showInterstitial(2);
    // Kept for the next scene, where start picks the time limit from it.
    levelNo = LevelSelectionShared::LevelSelect;
    // Winning level 4 asks for LevelOpen 5. The sum is made in 64 bits so that the largest int
    // does not overflow.
    progress::raiseTo(store, progress::LevelOpen, saturate(std::int64_t{levelNo} + 1));
    if (campaign::endsMission(levelNo)) {
        progress::raiseTo(store, progress::MissionOpen,
                          saturate(std::int64_t{MissionSelectionShared::MissionSelect} + 1));
    }
    HideUI();
}

// Hides the play controls but not the dialogs, so callers may show a dialog before or after it.
void GameSetup::HideUI() {
    for (const eng::ObjectRef& object : GamePlayObjects) {
        setShown(object, false);
    }
    setShown(robotControls, false);
    setShown(bikeControls, false);
    setShown(carControls, false);
    setShown(heliControls, false);
}

void GameSetup::ShowUI() {
    for (const eng::ObjectRef& object : GamePlayObjects) {
        setShown(object, true);
    }
    // The robot form and the vehicle forms exclude each other: untransformed, just the robot
    // controls are shown and the mode text is not read.
    if (!RobotTransformationShared::isTransformed) {
        setShown(robotControls, true);
        setShown(bikeControls, false);
        setShown(carControls, false);
        setShown(heliControls, false);
        return;
    }
    setShown(robotControls, false);
    const std::string& mode = RobotTransformationShared::transformationMode;
    // A mode other than these three leaves the vehicle controls as they were, which after HideUI
    // means hidden.
    if (mode == "bike" || mode == "car" || mode == "heli") {
        setShown(bikeControls, mode == "bike");
        setShown(carControls, mode == "car");
        setShown(heliControls, mode == "heli");
    }
}

// GamePlay calls this again in each frame in which its count holds, so several sequences may set
// the same flag. That does no harm, since succeedIfWon pays behind the latch.
void GameSetup::LevelFinish(float timeDelay) {
    HideUI();
    if (LevelSummary* figures = summary.get()) {
        figures->stopClock();
    }
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame while captures would die with the temporary lambda at the end of
    // this statement.
    startSequence([](GameSetup* self, float delay) -> eng::Task {
        eng::logInfo("Finish");
        co_await eng::WaitSeconds{delay};
        isLevelFinish = true;
        self->world().services().ads->logScreen("Level Completed");
    }(this, timeDelay));
}

// HealthManager calls this when the player's form dies. The delay leaves time before the flag is
// raised and failIfLost shows the dialog.
void GameSetup::GameOver(float timeDelay) {
    HideUI();
    if (LevelSummary* figures = summary.get()) {
        figures->stopClock();
    }
    startSequence([](GameSetup* self, float delay) -> eng::Task {
        co_await eng::WaitSeconds{delay};
        gameOver = true;
        self->world().services().ads->logScreen("Game Over");
    }(this, timeDelay));
}

void GameSetup::btn_Play() {
    world().services().ads->hideBanner();
    playSound("button");
    // The hint is optional; when wired, it is taken down again after swipeHintSeconds.
    if (swipeSprite) {
        setShown(swipeSprite, true);
        invoke("HideSwipe", swipeHintSeconds, [this] { setShown(swipeSprite, false); });
    }
    world().time().timeScale = 1.0f;
    pauseActive = false;
    // The clock has been able to run since start, behind the mission statement. Refilling it here
    // gives the player the full limit from the press of the button.
    timePassed = maxTime;
    if (LevelSummary* figures = summary.get()) {
        figures->startClock();
    }
    ShowUI();
    setShown(missionStatementDialogue, false);
}

// The clock state is saved through stopClockForPause, and the time scale of 0 holds everything
// that counts game time. Resume undoes both.
void GameSetup::Pause() {
    eng::AdService& ads = *world().services().ads;
    ads.showBanner();
    ads.showInterstitial(3);
    playSound("button");
    HideUI();
    pauseActive = true;
    setShown(pauseDialogue, true);
    stopClockForPause();
    world().time().timeScale = 0.0f;
    ads.logScreen("Game Paused");
}

// The way back from both the pause dialog and how to play, so it closes whichever is open and
// clears pauseActive in either case.
void GameSetup::Resume() {
    world().time().timeScale = 1.0f;
    eng::logInfo("Resume");
    eng::AdService& ads = *world().services().ads;
    ads.logScreen("Game Resumed");
    ads.hideBanner();
    playSound("button");
    if (isShown(howToPlay)) {
        setShown(howToPlay, false);
    }
    restoreClockAfterPause();
    ShowUI();
    pauseActive = false;
    setShown(pauseDialogue, false);
}

// May be opened from play or on top of a pause; the pause dialog is left as it is and Resume
// closes both.
void GameSetup::HowToPlay() {
    playSound("button");
    HideUI();
    setShown(howToPlay, true);
    stopClockForPause();
    world().time().timeScale = 0.0f;
}

void GameSetup::stopClockForPause() {
    // Saves only the first stop. If Pause stored true and HowToPlay follows, isTimeCount is
    // already false; storing that would leave the clock stopped after Resume.
    if (!clockBeforePause_) {
        clockBeforePause_ = isTimeCount;
    }
    isTimeCount = false;
}

void GameSetup::restoreClockAfterPause() {
    // Without a saved state there was no pause, and isTimeCount is left alone. The reset lets the
    // next pause save afresh.
    if (clockBeforePause_) {
        isTimeCount = *clockBeforePause_;
        clockBeforePause_.reset();
    }
}

void GameSetup::btn_main() {
    playSound("button");
    world().loadScene(campaign::scene::kMainMenuIndex);
}

void GameSetup::btn_next() {
    world().time().timeScale = 1.0f;
    playSound("button");
    LevelSelectionShared::LevelSelect = saturate(std::int64_t{playedLevel_} + 1);
    world().loadScene(campaign::scene::kLevel);
}

void GameSetup::btn_restart() {
    world().services().ads->showInterstitial(2);
    world().time().timeScale = 1.0f;
    playSound("button");
    world().loadScene(world().currentSceneIndex());
    world().services().ads->logScreen("Game restarted");
}

void GameSetup::ChangeScene(int sceneNo) {
    playSound("button");
    world().loadScene(sceneNo);
}

// Takes a positive amount and stores it as a negative addition.
void GameSetup::CoinsDeduction(int coinsDeduction) {
    progress::add(world().store(), progress::CashPref, -coinsDeduction);
}

// Finds the object named "Player" anew on each call, so the health goes to the form that carries
// the name at that moment.
void GameSetup::HealthIncrement(int health) {
    eng::GameObject* shown = world().find("Player");
    if (!shown) {
        return;
    }
    if (HealthManager* manager = shown->getComponent<HealthManager>()) {
        manager->currentHealth += static_cast<float>(health);
    }
}

void GameSetup::ButtonCheck() {
    eng::logInfo("Button Pressed");
}

void GameSetup::facebook_page() {
    eng::Services& services = world().services();
    services.urls->open(services.settings.get(game_settings::SocialPage));
    services.ads->logScreen("facebook clicked");
}

void GameSetup::youtube_channel() {
    eng::Services& services = world().services();
    services.urls->open(services.settings.get(game_settings::VideoChannel));
    services.ads->logScreen("youtube clicked");
}

void GameSetup::playSound(const std::string& clip) {
    if (eng::SoundPlayer* source = audioSource.get()) {
        source->playOnce(clip);
    }
}

// Fetches the player that playSound uses as well; without one on this object both music and
// effects are skipped.
void GameSetup::startMusic() {
    audioSource = gameObject().getComponent<eng::SoundPlayer>();
    if (eng::SoundPlayer* source = audioSource.get()) {
        source->setClip("gamePlay");
        source->setLoop(true);
        source->play();
    }
}

// audioSource is not listed because startMusic looks it up itself.
void GameSetup::checkWiring() const {
    constexpr const char* kOwner = "GameSetup";
    ENG_REQUIRE_REF(kOwner, timeBar);
    ENG_REQUIRE_REF(kOwner, howToPlay);
    ENG_REQUIRE_REF(kOwner, successDialogue);
    ENG_REQUIRE_REF(kOwner, timeUpDialogue);
    ENG_REQUIRE_REF(kOwner, missionStatementDialogue);
    ENG_REQUIRE_REF(kOwner, pauseButton);
    ENG_REQUIRE_REF(kOwner, pauseDialogue);
    ENG_REQUIRE_REF(kOwner, gameOverDialogue);
    ENG_REQUIRE_REF(kOwner, crashDialogue);
    ENG_REQUIRE_REF(kOwner, GamePlayObjects);
    ENG_REQUIRE_REF(kOwner, robotControls);
    ENG_REQUIRE_REF(kOwner, bikeControls);
    ENG_REQUIRE_REF(kOwner, carControls);
    ENG_REQUIRE_REF(kOwner, heliControls);
    ENG_REQUIRE_REF(kOwner, cashText);
    ENG_REQUIRE_REF(kOwner, timeText);
    ENG_REQUIRE_REF(kOwner, levelNoText);
    ENG_REQUIRE_REF(kOwner, missionStatement);
    ENG_REQUIRE_REF(kOwner, PlayerSpawnPoints);
    ENG_REQUIRE_REF(kOwner, enemyRobots);
    ENG_REQUIRE_REF(kOwner, player);
    ENG_REQUIRE_REF(kOwner, gamePlay);
}

// An object under an inactive parent counts as hidden even if its own flag is on, and an empty
// reference counts as hidden too.
bool GameSetup::isShown(const eng::ObjectRef& object) const {
    const eng::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

void GameSetup::inspect(eng::Inspector& out) const {
    out.field("maxTime", static_cast<double>(maxTime));
    out.field("isTimeCount", isTimeCount);
    out.field("timeUp", timeUp);
    out.field("maxTarget", static_cast<double>(maxTarget));
}
