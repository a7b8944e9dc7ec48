// The success dialog's figures and the briefing's lines, on the bare level of LevelFixture.h
// with the summary, the briefing and their labels added, and a health component on the robot.
#include "level/LevelSummary.h"
#include "level/LevelBriefing.h"
#include "tests/level/LevelFixture.h"

namespace {

class LevelSummaryTest : public LevelTest {
protected:
    LevelSummaryTest() {
        // Uses the fixture's last building step to add parts rather than undo wiring. It runs on
        // every load, so summary and briefing are replaced each time a level opens, and the new
        // components are in place before the first frame.
        miswire = [this](GameSetup& s) {
            eng::World& w = s.world();
            auto text = [&](const char* name) {
                return eng::Ref<eng::Text>(w.createObject(name)->addComponent<eng::Text>());
            };
            summary = s.gameObject().addComponent<LevelSummary>();
            summary->cashEarnedText = text("cashEarnedText");
            summary->timeTakenText = text("timeTakenText");
            summary->healthLeftText = text("healthLeftText");
            summary->bestTimeText = text("bestTimeText");
            s.summary = summary;
            briefing = s.gameObject().addComponent<LevelBriefing>();
            briefing->titleEnglish = text("levelNoTextEnglish");
            briefing->statementEnglish = text("missionStatementEnglish");
            briefing->targetsText = text("briefingTargetsText");
            briefing->timeLimitText = text("briefingTimeLimitText");
            s.briefing = briefing;
            // win() needs this component to set the health that the summary reports.
            s.player.get()->addComponent<HealthManager>()->behaviour = BehaviourAction::player;
        };
    }

    // Plays `level` from the play button: `playSeconds` of play with a pause of 20 s in the
    // middle (which must not count), then every target down with `health` left, then the
    // 3 s finish delay.
    void win(int level, double playSeconds, float health) {
        openLevel(level, 1); // a clock of 150 s

        setup->btn_Play();
        // Half of the play in steps of 0.1 s: for 40 s, 40 * 5 = 200 frames, or 20 s. The same
        // again after the pause makes up the whole.
        frames(static_cast<int>(playSeconds * 5.0 + 0.5), 0.1);
        setup->Pause();
        frames(200, 0.1);
        setup->Resume();
        frames(static_cast<int>(playSeconds * 5.0 + 0.5), 0.1);
        // Written after the first frame, which would have replaced it with maxHealth.
        setup->player.get()->getComponent<HealthManager>()->currentHealth = health;
        // Sets the count straight to the goal. No robot is really destroyed, so the 10 paid for a
        // kill never reaches the store.
        GamePlayShared::targetCount = counter->maxTarget;
        // 3.2 s, just past the finish delay.
        frames(32, 0.1);
        // A fatal check leaves only this helper; the calling test carries on with its own checks.
        ASSERT_TRUE(shown("successDialogue"));
    }
    std::string text(eng::Ref<eng::Text> label) const { return label->text; }

    LevelSummary* summary = nullptr;
    LevelBriefing* briefing = nullptr;
};

TEST_F(LevelSummaryTest, TheSuccessDialogShowsTheLevelsCashTimeHealthAndBestTime) {
    world.store().setInt("CashPref", 100);
    // 72.4 is chosen to show the rounding: health is shown rounded up, as 73.
    win(4, 40.0, 72.4f);
    EXPECT_EQ(text(summary->cashEarnedText), "Cash earned 60"); // 20 and 10 for each of 4
    EXPECT_EQ(text(summary->timeTakenText), "Time 0:40");       // the pause not counted
    EXPECT_EQ(text(summary->healthLeftText), "Health left 73");
    EXPECT_EQ(text(summary->bestTimeText), "Best time 0:40  New best!");
    EXPECT_EQ(pref("BestTime4"), 40);
    // 100 plus the 20 for the level. The 40 for the four robots appears in the dialog's figure
    // only, because win() did not kill them one by one.
    EXPECT_EQ(pref("CashPref"), 120) << "the summary pays nothing itself";
    EXPECT_EQ(pref("BestTime3"), 0) << "one key a level";
}

TEST_F(LevelSummaryTest, ASlowerWinKeepsTheBestTimeAndAFasterOneImprovesIt) {
    win(2, 30.0, 50.0f);
    // The store lives on between the wins, so this run is measured against the 30 s of the one
    // before.
    win(2, 45.0, 50.0f);
    EXPECT_EQ(text(summary->timeTakenText), "Time 0:45");
    EXPECT_EQ(text(summary->bestTimeText), "Best time 0:30");
    EXPECT_EQ(pref("BestTime2"), 30);
    win(2, 25.0, 50.0f);
    EXPECT_EQ(text(summary->bestTimeText), "Best time 0:25  New best!");
    EXPECT_EQ(pref("BestTime2"), 25);
}

TEST_F(LevelSummaryTest, ABestTimeIsKeptOnlyWhenThereIsNoneOrItIsFaster) {
    struct Case {
        int level, stored, seconds;
        int best;
        bool improved;
        int storedAfter;
    };
    // A stored 0 means no time yet. Only a strictly smaller time improves on a real one, so 40
    // against 40 changes nothing, and levels outside 1 to 20 return 0 and leave the store alone.
    const Case cases[] = {
        {1, 0, 40, 40, true, 40},   // first win
        {1, 30, 40, 30, false, 30}, // slower
        {1, 40, 40, 40, false, 40}, // as fast
        {1, 50, 40, 40, true, 40},  // faster
        {1, -5, 40, 40, true, 40},  // a damaged value reads as none
        {20, 0, 7, 7, true, 7},     // the last level has its key too
        {21, 0, 40, 0, false, 0},   // past the campaign: nothing kept
        {0, 0, 40, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " stored " + std::to_string(c.stored));
        const std::string key = progress::bestTimeKey(c.level);
        world.store().setInt(key, c.stored);
        // Called without opening a level: it needs just the store, the level number and the
        // seconds.
        const LevelSummary::Record r = LevelSummary::recordTime(world.store(), c.level, c.seconds);
        EXPECT_EQ(r.best, c.best);
        EXPECT_EQ(r.improved, c.improved);
        EXPECT_EQ(world.store().getInt(key, 0), c.storedAfter);
    }
    EXPECT_TRUE(logged("BestTime1 holds -5, which no run makes; the level has no best time until "
                       "it is won"));
}

TEST_F(LevelSummaryTest, TheTimeStopsWhenTheLastTargetGoesDownNotWhenTheDialogShows) {
    openLevel(1, 0);
    setup->btn_Play();
    frames(100, 0.1);
    // Level 1 has a single target, so this count ends it after 100 * 0.1 = 10 s of play.
    GamePlayShared::targetCount = 1;
    frames(40, 0.1); // the 3 s finish delay and more
    // A clock that ran on until the dialog would read at least 0:13 here.
    EXPECT_EQ(text(summary->timeTakenText), "Time 0:10");
}

TEST_F(LevelSummaryTest, TheBriefingSaysTheLevelTheGoalTheTargetsAndTheTimeLimit) {
    struct Case {
        int level, completedBefore;
        bool clock;
        const char *title, *targets, *limit;
    };
    // The limit follows completedBefore, not level: 10 gives 2:30, 12 gives 2:00, and 0 falls back
    // on the scene's own 90 s. With the clock off, no limit is named. A single robot drops the
    // plural.
    const Case cases[] = {
        {7, 10, true, "Level 7", "Targets 2 enemy robots", "Time limit 2:30"},
        {1, 0, true, "Level 1", "Targets 1 enemy robot", "Time limit 1:30"}, // the scene's 90 s
        {13, 12, true, "Level 13", "Targets 3 enemy robots", "Time limit 2:00"},
        {5, 4, false, "Level 5", "Targets 5 enemy robots", "No time limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Read while the level is built, so it has to be set before openLevel.
        sceneTimeCount = c.clock;
        openLevel(c.level, c.completedBefore);
        EXPECT_EQ(text(briefing->titleEnglish), c.title);
        // The original label keeps its Chinese text beside the English one, so both are checked.
        EXPECT_EQ(text(setup->levelNoText), "关卡" + std::to_string(c.level));
        EXPECT_EQ(text(briefing->statementEnglish), "Destroy every robot in the city");
        EXPECT_EQ(text(setup->missionStatement), GameSetup::kMissionStatement);
        EXPECT_EQ(text(briefing->targetsText), c.targets);
        EXPECT_EQ(text(briefing->timeLimitText), c.limit);
    }
}

} // namespace
