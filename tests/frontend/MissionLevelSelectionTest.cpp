/*
 * Drives the mission screen, the level screen and the parser that reads a number from the end of a
 * button's text. A test writes the stored progress or the chosen mission, loads a screen by its
 * index and usually steps a frame, because part of a screen's work waits for its first run. The
 * chosen mission outlives a scene load, which is how the mission screen hands it to the level
 * screen. Presses are direct calls of the screens' methods: click, log lines and chosen number are
 * there at once, while the scene changes with the next frame.
 */
#include "frontend/LevelSelection.h"
#include "frontend/MissionSelection.h"
#include "frontend/NumberSuffix.h"

#include "platform/ui/Button.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// The scene table's order around the two screens: the gun screen, the mission screen, the
// level screen, the level. Each screen is bare: the component with a sound player, its
// buttons as objects carrying a button (not interactable, as the scenes set them) and a lock
// picture as first child, the loading screen and the backdrop parts.
class SelectionTest : public FrontendTest {
protected:
    SelectionTest() {
        // The tests load by position: 3 is the mission screen and 4 the level screen, whose names
        // differ only in the case of the first letter. The back tests also count on 1 and 2, so
        // inserting or moving a scene breaks them.
        scenes({emptyScene("main"),
                emptyScene("PlayerSelection"),
                emptyScene("GunSelection"),
                {"levelSelection", [this](eng::World& w) { buildMissions(w); }},
                {"LevelSelection", [this](eng::World& w) { buildLevels(w); }},
                emptyScene("levels")});
    }
    // Names count from 1, as in "OnBtnLevel_Level1". The lock has to be the button's first child,
    // since buttonStates reads child 0.
    static std::vector<eng::ObjectRef> lockedButtons(eng::World& w, const std::string& prefix,
                                                     int n) {
        std::vector<eng::ObjectRef> buttons;
        for (int i = 1; i <= n; ++i) {
            eng::GameObject* b = w.createObject(prefix + std::to_string(i));
            b->addComponent<eng::Button>()->interactable = false;
            w.createObject("lock", b);
            buttons.emplace_back(b);
        }
        return buttons;
    }
    void buildMissions(eng::World& w) {
        eng::GameObject* o = w.createObject("MissionSelection");
        o->addComponent<eng::SoundPlayer>();
        missions = o->addComponent<MissionSelection>();
        missions->levelsContent = lockedButtons(w, "ChangeScene_Mission", 4);
        missions->loading = w.createObject("loading");
        missions->loading->setActive(false);
        missions->bg = w.createObject("bg");
        missions->scroll = w.createObject("scroll");
        missions->btns = w.createObject("btns");
    }
    void buildLevels(eng::World& w) {
        eng::GameObject* o = w.createObject("LevelSelection");
        o->addComponent<eng::SoundPlayer>();
        levels = o->addComponent<LevelSelection>();
        levels->levelsContent = lockedButtons(w, "OnBtnLevel_Level", 5);
        levels->loading = w.createObject("loading");
        levels->loading->setActive(false);
    }
    void openMissions() {
        world.loadSceneNow(3);
        frames(1);
    }
    void openLevels(int mission) {
        MissionSelectionShared::MissionSelect = mission;
        world.loadSceneNow(4);
        frames(1);
    }
    // Whether each button takes presses, and whether its lock hides, as one string: "1" for
    // an open button with its lock hidden, "0" for a locked one with its lock shown, "?" else.
    static std::string buttonStates(const std::vector<eng::ObjectRef>& buttons) {
        std::string states;
        for (const eng::ObjectRef& b : buttons) {
            const bool open = b->getComponent<eng::Button>()->interactable;
            const bool lockShown = b->child(0)->activeSelf();
            // A button and lock that disagree, such as open with the lock still shown, give '?',
            // which occurs in no expected string and so fails the test.
            states += open && !lockShown ? '1' : !open && lockShown ? '0' : '?';
        }
        return states;
    }

    MissionSelection* missions = nullptr;
    LevelSelection* levels = nullptr;
};

TEST_F(SelectionTest, MissionScreenBringsMissionOpenIntoRangeAtCreation) {
    struct Case {
        int stored, written;
        const char* buttons; // missions beyond MissionOpen stay as the scene made them
    };
    // The range is 1 to 4, one per mission button: 0 and -3 become 1, 5 and 9 become 4. The log
    // keeps the number as stored, so 9 is logged while 4 is written.
    for (const Case c : {Case{0, 1, "1000"}, Case{-3, 1, "1000"}, Case{2, 2, "1100"},
                         Case{4, 4, "1111"}, Case{5, 4, "1111"}, Case{9, 4, "1111"}}) {
        SCOPED_TRACE(c.stored);
        eng::Log::clearLines();
        setPref(progress::MissionOpen, c.stored);
        world.loadSceneNow(3); // creation only, no frame yet
        EXPECT_EQ(pref(progress::MissionOpen), c.written);
        EXPECT_EQ(missions->levelOpen, c.written);
        EXPECT_EQ(countLogged("Levlssss" + std::to_string(c.stored)), 1);
        frames(1);
        EXPECT_EQ(buttonStates(missions->levelsContent), c.buttons);
        EXPECT_EQ(countLogged("ad: interstitial 1"), 1);
    }
}

TEST_F(SelectionTest, LevelScreenBringsLevelOpenIntoRangeAtFirstRun) {
    struct Case {
        int stored, written;
    };
    // The range is 1 to 20. The value is corrected in the first frame, unlike MissionOpen, which
    // the mission screen corrects at creation.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{7, 7}, Case{19, 19}, Case{20, 20},
                         Case{21, 20}, Case{25, 20}}) {
        SCOPED_TRACE(c.stored);
        eng::Log::clearLines();
        setPref(progress::LevelOpen, c.stored);
        MissionSelectionShared::MissionSelect = 1;
        world.loadSceneNow(4);
        EXPECT_EQ(pref(progress::LevelOpen), c.stored); // not yet: at the first run
        frames(1);
        EXPECT_EQ(pref(progress::LevelOpen), c.written);
        EXPECT_EQ(levels->levelOpen, c.written);
        EXPECT_EQ(countLogged("Open LevelOpen Level: " + std::to_string(c.stored)), 1);
    }
}

TEST_F(SelectionTest, LevelButtonsOpenUpToLevelOpenWithinTheMission) {
    struct Case {
        int levelOpen, mission;
        const char* buttons;
    };
    // Button b of mission m stands for level (m - 1) * 5 + b. With 7 levels open, mission 2 covers
    // 6 to 10 and opens two buttons, and mission 3 starts at 11 and opens none. Mission 0 covers
    // -4 to 0, all below the open level 5. For mission 2000000000 the product exceeds 32 bits, and
    // a wrapped result could open buttons that must stay locked.
    for (const Case c : {Case{7, 1, "11111"}, Case{7, 2, "11000"}, Case{7, 3, "00000"},
                         Case{1, 1, "10000"}, Case{20, 4, "11111"}, Case{15, 4, "00000"},
                         Case{5, 0, "11111"}, Case{20, 2000000000, "00000"}}) {
        SCOPED_TRACE(std::to_string(c.levelOpen) + " in mission " + std::to_string(c.mission));
        setPref(progress::LevelOpen, c.levelOpen);
        openLevels(c.mission);
        EXPECT_EQ(buttonStates(levels->levelsContent), c.buttons);
    }
}

TEST_F(SelectionTest, LevelButtonsFollowTheMissionChosenLast) {
    setPref(progress::LevelOpen, 7);
    openLevels(1);
    // The screen is already open with all five buttons unlocked, so the next frame must lock the
    // last three again, not just unlock more.
    MissionSelectionShared::MissionSelect = 2;
    frames(1);
    EXPECT_EQ(buttonStates(levels->levelsContent), "11000");
}

TEST_F(SelectionTest, ChoosingAMissionStoresItAndOpensTheLevelScreen) {
    setPref(progress::MissionOpen, 4);
    openMissions();
    missions->ChangeScene("Mission3");
    EXPECT_EQ(MissionSelection::MissionSelect, 3);
    EXPECT_EQ(countLogged("Mission3"), 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(missions->loading->activeSelf());
    EXPECT_FALSE(missions->bg->activeSelf());
    EXPECT_FALSE(missions->scroll->activeSelf());
    EXPECT_FALSE(missions->btns->activeSelf());
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "LevelSelection");
}

// Mission 4, button 3 gives 3 * 5 + 3 = 18. With mission 2147483647 the sum would pass the largest
// int, so the result is held at that limit, and likewise at the smallest. The smallest is written
// as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
TEST_F(SelectionTest, ChoosingALevelNumbersItAcrossMissions) {
    struct Case {
        int mission, button, level;
    };
    // A mission number from a button's text may be any 32-bit number: the sum stops at the limits.
    for (const Case c :
         {Case{1, 1, 1}, Case{1, 5, 5}, Case{2, 1, 6}, Case{4, 3, 18},
          Case{2147483647, 1, 2147483647}, Case{-2147483647 - 1, 5, -2147483647 - 1}}) {
        eng::Log::clearLines();
        setPref(progress::LevelOpen, 20);
        openLevels(c.mission);
        levels->OnBtnLevel("Level" + std::to_string(c.button));
        EXPECT_EQ(LevelSelection::LevelSelect, c.level);
        EXPECT_EQ(countLogged("Level Slected" + std::to_string(c.level)), 1);
        EXPECT_TRUE(levels->loading->activeSelf());
        const auto& lines = eng::Log::lines();
        // Has to end the test on failure: size() is unsigned, so size() - 2 on a shorter log would
        // wrap to a huge index.
        ASSERT_GE(lines.size(), 2u);
        // Both before the level scene opens.
        EXPECT_EQ(lines[lines.size() - 2], "ad: interstitial 5");
        // This line carries the button's number within its mission, not the level: 3 for mission
        // 4, button 3, where LevelSelect is 18.
        EXPECT_EQ(lines.back(), "ad: screen level selected " + std::to_string(c.button));
        frames(1);
        EXPECT_EQ(world.currentSceneName(), "levels");
    }
}

TEST_F(SelectionTest, MalformedArgumentsAreRefusedAndChangeNothing) {
    setPref(progress::MissionOpen, 4);
    openMissions();
    MissionSelectionShared::MissionSelect = 2;
    // Covers missing digits, trailing characters, a number too large for an int and a text shorter
    // than the prefix.
    for (const char* argument : {"Mission", "Mission ", "Missionx", "Mission3a", "Mission0x3",
                                 "Mission99999999999", "Missi"}) {
        SCOPED_TRACE(argument);
        eng::Log::clearLines();
        missions->ChangeScene(argument);
        EXPECT_EQ(MissionSelectionShared::MissionSelect, 2);
        EXPECT_FALSE(world.sceneChangePending());
        EXPECT_FALSE(missions->loading->activeSelf());
        EXPECT_TRUE(logged("carries no mission number"));
    }

    setPref(progress::LevelOpen, 20);
    openLevels(2);
    LevelSelectionShared::LevelSelect = 9;
    // A sign without digits is no number either. The refusal must come before the advert is shown
    // and the scene change is requested.
    for (const char* argument : {"Level", "Levelfive", "Level-", "Level+", "Level 3", "Lev"}) {
        SCOPED_TRACE(argument);
        eng::Log::clearLines();
        levels->OnBtnLevel(argument);
        EXPECT_EQ(LevelSelectionShared::LevelSelect, 9);
        EXPECT_FALSE(world.sceneChangePending());
        EXPECT_FALSE(logged("ad: interstitial 5"));
        EXPECT_TRUE(logged("carries no level number"));
    }
}

TEST_F(SelectionTest, BackKeyFollowsEachScreensRuleByPlatform) {
    openMissions();
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(world.currentSceneName(), "levelSelection");

    openLevels(1);
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(world.currentSceneName(), "LevelSelection");

    // Up to here Escape only clicks and the scene stays. On Android it leaves the screen: from the
    // level screen to index 1, from the mission screen to index 2.
    world.services().platform = eng::RuntimePlatform::Android;
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(world.currentSceneIndex(), 1);
    openMissions();
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(world.currentSceneIndex(), 2);
}

TEST_F(SelectionTest, BackButtonsClickAndChangeScene) {
    openMissions();
    missions->OnBtnBack();
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(world.currentSceneIndex(), 2);
    openLevels(1);
    levels->SceneChange(3);
    EXPECT_EQ(clicks(), 2);
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "levelSelection");
}

// Only the length of the prefix is passed, so "Lev" with 5 must be caught as too short instead of
// being read past its end. One sign and leading zeros are accepted, so "Level007" gives 7.
// Anything left after the digits, or a value over 2147483647, gives no number.
TEST(NumberSuffixTest, ReadsOnlyADecimalIntegerAfterThePrefix) {
    struct Case {
        const char* text;
        std::size_t prefix;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"Mission3", 7, 3},         {"Level12", 5, 12},   {"Level+4", 5, 4},
        {"Level-4", 5, -4},         {"Level007", 5, 7},   {"Level2147483647", 5, 2147483647},
        {"Level2147483648", 5, {}}, {"Level", 5, {}},     {"Lev", 5, {}},
        {"Level4 ", 5, {}},         {"Level 4", 5, {}},   {"Level4.0", 5, {}},
        {"Level+-4", 5, {}},        {"Level0x10", 5, {}}, {"Levelé", 5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberAfter(c.text, c.prefix), c.number) << c.text;
    }
}

} // namespace
