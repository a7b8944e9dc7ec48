/*
 * Checks how GameSetup runs a level, from set-up and briefing through play and pause to success or
 * failure. The first two tests call its static rules directly; the others open a level through the
 * LevelTest fixture, call the button methods and step time. A test asks for an outcome through
 * shared flags, the target count or GameOver(), and must run frames before reading the result from
 * dialogs, stored values, log lines and sound counts.
 */
#include "tests/level/LevelFixture.h"
#include "tests/platform/CheckRecorder.h"

#include <climits>

namespace {

TEST(GameSetupRules, ClockReadsRoundedSecondsOverTheLimit) {
    struct Case {
        float left, limit;
        const char* text;
    };
    // Both numbers are padded to at least three digits. -3.2 rounds to -3 and reads -003, with the
    // sign outside the three digits, and 1234 keeps its fourth digit.
    const Case cases[] = {
        {87.4f, 150.0f, "087/150"},      {86.5f, 150.0f, "086/150"}, // halves go to the even one
        {87.5f, 150.0f, "088/150"},      {0.4f, 120.0f, "000/120"},
        {-3.2f, 90.0f, "-003/090"}, // the countdown runs on below zero
        {1234.0f, 1500.0f, "1234/1500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSetup::clockText(c.left, c.limit), c.text) << c.left;
    }
}

TEST(GameSetupRules, TimeLimitFollowsTheLevelCompletedBefore) {
    // The rows sit on the edges of the ranges: 1 and 10 give 150, 11 and 15 give 120. For 0, 16
    // and 21 the result is the 90 passed in as the scene's own limit.
    const std::pair<int, float> cases[] = {{0, 90.0f},   {1, 150.0f}, {10, 150.0f}, {11, 120.0f},
                                           {15, 120.0f}, {16, 90.0f}, {21, 90.0f}};
    for (const auto& [completed, limit] : cases) {
        EXPECT_EQ(GameSetup::timeLimitAfter(completed, 90.0f), limit) << completed;
    }
}

TEST_F(LevelTest, LevelSevenStartsAtTheSecondSpawnWithTwoEnemies) {
    openLevel(7);
    const eng::GameObject* robot = world.find("PlayerRobot");
    EXPECT_FLOAT_EQ(robot->transform().position().x, 10.0f);
    EXPECT_NEAR(robot->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(shown("enemyRobots1"));
    EXPECT_TRUE(shown("enemyRobots2"));
    EXPECT_FALSE(shown("enemyRobots3"));
    // The counter and the set-up each hold a target number, and the two have to agree.
    EXPECT_EQ(counter->maxTarget, 2);
    EXPECT_EQ(setup->maxTarget, 2);
    EXPECT_EQ(setup->levelNoText->text, "关卡7");
    // The comparison is exact, so the trailing spaces are part of the expected text.
    EXPECT_EQ(setup->missionStatement->text, "消灭城市里的所有机器人           ");
    EXPECT_TRUE(shown("missionStatementDialogue"));
    EXPECT_EQ(setup->targetText->text, "2");
    EXPECT_TRUE(GameSetupShared::pauseActive);
    EXPECT_TRUE(GameSetupShared::adShow);
}

TEST_F(LevelTest, EveryLevelStartsAtItsSpawnWithAsManyEnemiesAsTargets) {
    for (int level = 1; level <= 20; ++level) {
        openLevel(level);
        // The set-up repeats every five levels: level 7 gives index 1, so x is 10 with two
        // enemies, and level 20 gives index 4, so x is 40 with five.
        const int index = (level - 1) % 5;
        EXPECT_FLOAT_EQ(world.find("PlayerRobot")->transform().position().x, 10.0f * float(index))
            << level;
        EXPECT_EQ(world.findObjectsWithTag("EnemyRobot").size(), std::size_t(index + 1)) << level;
        EXPECT_EQ(counter->maxTarget, index + 1) << level;
    }
}

TEST_F(LevelTest, FailureWinsOverSuccessInTheSameFrame) {
    openLevel(3);
    setup->btn_Play();
    // Both requests are raised before the same frame, so the order in which GameSetup looks at
    // them decides. The untouched cash shows that the losing success paid nothing either.
    GameSetupShared::isLevelFinish = true;
    GameSetupShared::gameOver = true;
    frames(1);
    EXPECT_TRUE(shown("gameOverDialogue"));
    EXPECT_FALSE(shown("successDialogue"));
    EXPECT_EQ(pref("CashPref"), 0);
}

TEST_F(LevelTest, ARequiredReferenceLeftUnsetFailsLoudlyNamingTheField) {
    struct Case {
        std::function<void(GameSetup&)> miswire;
        const char* failure;
    };
    const Case cases[] = {
        {[](GameSetup& s) { s.timeText = {}; },
         "GameSetup: the required reference `timeText` is not set"},
        {[](GameSetup& s) { s.PlayerSpawnPoints[3] = {}; },
         "GameSetup: entry 4 of `PlayerSpawnPoints` is not set"},
        {[](GameSetup& s) { s.enemyRobots.clear(); },
         "GameSetup: the required list `enemyRobots` is empty"},
        // Optional fields stay unchecked.
        {[](GameSetup& s) { s.targetText = {}; }, nullptr},
    };
    for (const Case& c : cases) {
        CheckRecorder checks;
        // The miswiring has to be in place before openLevel(), because the failure is expected
        // from the set-up that runs inside it.
        miswire = c.miswire;
        openLevel(1);
        if (c.failure == nullptr) {
            EXPECT_THAT(CheckRecorder::failures(), ::testing::IsEmpty());
            continue;
        }
        // An assertion rather than an expectation, since the next line reads the first failure and
        // must not run on an empty list. Exactly one also means that a single unset field sets off
        // no further failures.
        ASSERT_EQ(CheckRecorder::failures().size(), 1u) << c.failure;
        EXPECT_THAT(CheckRecorder::failures()[0], ::testing::HasSubstr(c.failure));
    }
}

TEST_F(LevelTest, LevelOutsideTheSpawnTableKeepsTheScenesSetUp) {
    openLevel(21);
    EXPECT_FLOAT_EQ(world.find("PlayerRobot")->transform().position().x, 0.0f);
    // By the five-level cycle 21 would fall on index 0, where x is 0 and the target number 1 as
    // well. The missing enemy is what tells this case from level 1.
    EXPECT_EQ(world.findObjectsWithTag("EnemyRobot").size(), 0u);
    EXPECT_EQ(counter->maxTarget, 1); // the counter's scene value
}

TEST_F(LevelTest, FirstLevelAfterLaunchUsesTheScenesLimitAndTheClockRunsInTheBriefing) {
    openLevel(3);
    // No level was completed before this one, so the limit is the scene's 90 and not the 150 that
    // follows levels 1 to 10.
    EXPECT_FLOAT_EQ(setup->maxTime, 90.0f);
    seconds(2.0);
    EXPECT_EQ(setup->timeText->text, "088/090");
    setup->btn_Play(); // the clock restarts from the full limit
    frames(1);
    EXPECT_EQ(setup->timeText->text, "090/090");
    EXPECT_TRUE(shown("robotControls"));
    EXPECT_TRUE(shown("GamePlayObjects1"));
    EXPECT_FALSE(shown("missionStatementDialogue"));
    EXPECT_TRUE(logged("ad: hide banner"));
}

TEST_F(LevelTest, WinningLevelFivePaysUnlocksAndShowsSuccessOnce) {
    MissionSelectionShared::MissionSelect = 1;
    world.store().setInt("CashPref", 50);
    // The second argument is the level completed before; 4 selects the limit of 150.
    openLevel(5, 4);
    EXPECT_FLOAT_EQ(setup->maxTime, 150.0f);
    setup->btn_Play();
    // Level 5 has five targets, so this count meets the goal and starts the three-second wait:
    // nothing shows at 2.9 seconds, and the success is there at 3.1.
    GamePlayShared::targetCount = 5;
    seconds(2.9);
    EXPECT_FALSE(shown("successDialogue"));
    EXPECT_FALSE(shown("GamePlayObjects1")); // the finish request hides the HUD at once
    seconds(0.2);
    EXPECT_TRUE(shown("successDialogue"));
    seconds(3.0); // the request repeats while the count holds; the success happens once
    // One reward of 20 on top of the stored 50; a second payment would make it 90.
    EXPECT_EQ(pref("CashPref"), 70);
    EXPECT_EQ(pref("LevelOpen"), 6);
    EXPECT_EQ(pref("MissionOpen"), 2);
    EXPECT_EQ(GameSetupShared::levelNo, 5);
    EXPECT_EQ(countLogged("ad: interstitial 2"), 1);
    EXPECT_EQ(sound->playCount("levelComplete"), 1);
    EXPECT_EQ(sound->playCount("gamePlay"), 1); // the level's music from set-up
    EXPECT_TRUE(logged("Finish"));
    EXPECT_TRUE(logged("ad: screen Level Completed"));
}

TEST_F(LevelTest, UnlocksOnlyEverRaiseTheStoredValues) {
    MissionSelectionShared::MissionSelect = 1;
    world.store().setInt("LevelOpen", 14);
    world.store().setInt("MissionOpen", 3);
    // Winning level 10 in mission 1 would open level 11 and mission 2, both below the stored 14
    // and 3.
    openLevel(10);
    GameSetupShared::isLevelFinish = true;
    frames(1);
    EXPECT_EQ(pref("LevelOpen"), 14);
    EXPECT_EQ(pref("MissionOpen"), 3);
}

// The command line and the store can hand the level any 32-bit number; sums with them stop at
// the limits.
TEST_F(LevelTest, SharedNumbersAtTheLimitsStopThereInsteadOfWrapping) {
    MissionSelectionShared::MissionSelect = INT_MAX;
    openLevel(INT_MAX - 2); // a fifth level, so the next mission opens too
    GamePlayShared::targetCount = INT_MIN;
    frames(1);
    // The text shows the targets left. Taking INT_MIN from a target number of zero or more gives
    // at least 2147483648, one past INT_MAX, so the result has to stop at the limit.
    EXPECT_EQ(setup->targetText->text, std::to_string(INT_MAX));
    GameSetupShared::isLevelFinish = true;
    frames(1);
    EXPECT_EQ(pref("MissionOpen"), INT_MAX);

    openLevel(INT_MAX);
    GameSetupShared::isLevelFinish = true;
    frames(1);
    EXPECT_EQ(pref("LevelOpen"), INT_MAX);
    setup->btn_next();
    EXPECT_EQ(LevelSelectionShared::LevelSelect, INT_MAX);
}

TEST_F(LevelTest, TimeUpFailsOnceAndBlocksTheLaterReward) {
    // The scene's limit must be set before openLevel(), and it counts only because no level was
    // completed before.
    sceneMaxTime = 2.0f;
    openLevel(1);
    setup->btn_Play();
    seconds(2.1);
    EXPECT_TRUE(shown("timeUpDialogue"));
    EXPECT_FALSE(shown("Pause"));
    EXPECT_FALSE(shown("robotControls"));
    // The success is requested after the level was already lost; neither the dialog, the cash nor
    // a second interstitial may follow.
    GameSetupShared::isLevelFinish = true;
    seconds(1.0);
    EXPECT_FALSE(shown("successDialogue"));
    EXPECT_EQ(pref("CashPref"), 0);
    EXPECT_EQ(countLogged("ad: interstitial 2"), 1);
    EXPECT_EQ(sound->playCount("levelFailed"), 1);
    // A decided level takes no more pausing.
    pressEscape();
    EXPECT_FALSE(shown("pauseDialogue"));
}

TEST_F(LevelTest, DeathSoonAfterTheLastEnemyFailsAndLaterDeathLeavesTheSuccess) {
    for (const double deathAfter : {0.5, 1.5}) {
        openLevel(1);
        setup->btn_Play();
        GamePlayShared::targetCount = 1;
        // This frame lets the set-up see the full count, so the three-second wait for the success
        // starts before the death.
        frames(1);
        seconds(deathAfter);
        setup->GameOver(2.0f);
        seconds(4.0);
        // The failure comes 2 seconds after GameOver(2.0f), the success 3 seconds after the last
        // enemy. A death at 0.5 fails the level at 2.5, before the success; one at 1.5 would do so
        // at 3.5, when the success already stands.
        const bool failed = deathAfter < 1.0;
        EXPECT_EQ(shown("gameOverDialogue"), failed) << deathAfter;
        EXPECT_EQ(shown("successDialogue"), !failed) << deathAfter;
        EXPECT_TRUE(logged("ad: screen Game Over"));
    }
}

TEST_F(LevelTest, EscapeDoesNothingInTheBriefingPausesInPlayAndResumesHowToPlay) {
    openLevel(2);
    pressEscape();
    EXPECT_FALSE(shown("pauseDialogue"));
    setup->btn_Play();
    frames(1);
    pressEscape();
    EXPECT_TRUE(shown("pauseDialogue"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    pressEscape(); // Escape never closes the pause dialog
    EXPECT_TRUE(shown("pauseDialogue"));
    setup->Resume();
    frames(1);
    setup->HowToPlay();
    frames(1);
    EXPECT_TRUE(shown("howToPlay"));
    // Unlike the pause dialog, the how-to-play page closes on Escape, which also sets time running
    // again.
    pressEscape();
    EXPECT_FALSE(shown("howToPlay"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(logged("Resume"));
    EXPECT_TRUE(logged("ad: interstitial 3"));
}

TEST_F(LevelTest, ResumeGivesBackTheClockThePauseStopped) {
    sceneMaxTime = 3.0f;
    openLevel(1);
    setup->btn_Play();
    seconds(1.0);
    // One of the three seconds is used up here. The five that follow must not count, so the clock
    // runs out only within the 2.5 after Resume().
    setup->Pause();
    setup->Pause(); // a second pause must not lose what the first one saw
    seconds(5.0);
    EXPECT_FALSE(shown("timeUpDialogue"));
    setup->Resume();
    EXPECT_TRUE(setup->isTimeCount);
    seconds(2.5);
    EXPECT_TRUE(shown("timeUpDialogue"));
}

TEST_F(LevelTest, ResumeLeavesALevelWithoutAClockWithoutOne) {
    sceneTimeCount = false;
    openLevel(1);
    EXPECT_FALSE(shown("timeBar"));
    setup->btn_Play();
    setup->Pause();
    setup->Resume();
    // Resume() has to restore what the pause found; simply switching the clock on would give this
    // level one it never had.
    EXPECT_FALSE(setup->isTimeCount);
}

TEST_F(LevelTest, ACounterThatNeedsNoTargetsFinishesThreeSecondsAfterSetUp) {
    openLevel(21); // no spawn point matches: the counter keeps its scene value
    // With a need of zero the starting count already meets it, so the level finishes without a
    // press on Play.
    counter->maxTarget = 0;
    seconds(3.1);
    EXPECT_TRUE(shown("successDialogue"));
}

TEST_F(LevelTest, LeavingButtonsAndTheTimeScale) {
    openLevel(4);
    setup->btn_Play();
    setup->Pause();
    setup->btn_main();
    frames(1);
    EXPECT_EQ(world.currentSceneIndex(), 0);
    EXPECT_EQ(world.time().timeScale, 0.0f); // left as the pause had it

    openLevel(4);
    setup->Pause();
    setup->btn_next();
    frames(1);
    EXPECT_EQ(LevelSelectionShared::LevelSelect, 5);
    EXPECT_EQ(world.currentSceneName(), "levels");
    // btn_next() leaves with time running, where btn_main() keeps the scale it found.
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

// Two fingers on the next button: the level after the one won, never the one after that.
TEST_F(LevelTest, NextGoesToTheLevelWonPlusOneHoweverOftenItIsPressed) {
    for (const int level : {1, 5, 19, 20}) {
        for (const int presses : {1, 2, 3}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(presses) +
                         " presses");
            // Five levels to a mission: level 5 gives (5 - 1) / 5 + 1 = 1 and level 19 gives 4.
            MissionSelectionShared::MissionSelect = (level - 1) / 5 + 1;
            openLevel(level);
            GameSetupShared::isLevelFinish = true;
            frames(1);
            ASSERT_TRUE(shown("successDialogue"));
            // The presses all land before the next frame, while the level scene is still up.
            // Adding one to the selection per press would take level 5 to 8 after three; the
            // expected result is 6.
            for (int i = 0; i < presses; ++i) {
                setup->btn_next();
            }
            EXPECT_EQ(LevelSelectionShared::LevelSelect, level + 1);
            frames(1);
            EXPECT_EQ(world.currentSceneName(), "levels");
            EXPECT_EQ(LevelSelectionShared::LevelSelect, level + 1);
        }
    }
}

TEST_F(LevelTest, OtherControls) {
    openLevel(1);
    world.store().setInt("CashPref", 10);
    setup->CoinsDeduction(25);
    EXPECT_EQ(pref("CashPref"), -15); // no lower bound
    setup->ButtonCheck();
    EXPECT_TRUE(logged("Button Pressed"));
    // The page to open comes from the settings, so it has to be set before the button is pressed.
    world.services().settings.set("socialPage", "https://social.example/maker");
    setup->facebook_page();
    EXPECT_TRUE(logged("open url: https://social.example/maker"));
    EXPECT_TRUE(logged("ad: screen facebook clicked"));
    setup->HealthIncrement(5); // no object named "Player": nothing happens
}

} // namespace
