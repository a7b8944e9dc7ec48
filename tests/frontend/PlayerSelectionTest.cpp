/*
 * Drives the robot screen: browsing, prices, buying and the texts and marks that explain the robot
 * on show. A test writes the cash and the bought flags, opens the screen, browses to a robot and
 * calls the methods behind the buttons directly, even where the button itself is hidden. Such a
 * call changes the stored values and the index at once, but buttons, labels and robots follow in
 * the next frame, hence the steps in between. The index is static and the stored values outlive a
 * screen, so loops over cases write again what an earlier case may have changed.
 */
#include "frontend/PlayerSelection.h"

#include "tests/frontend/FrontendFixture.h"

#include <climits>

namespace {

// A bare robot screen: the component on its own object with a sound player, the browse, buy
// and select buttons as plain objects, the two labels, and `robots` robot objects.
class PlayerSelectionTest : public FrontendTest {
protected:
    // Values meant for the first run must be written before this call, as it loads the scene and
    // steps a frame. Each call builds a new screen and repoints `screen`, so a test may open one
    // per case.
    void open(int robots = 3) {
        scenes({{"PlayerSelection", [this, robots](eng::World& w) { build(w, robots); }},
                emptyScene("GunSelection")});
        world.loadSceneNow(0);
        frames(1);
    }
    void build(eng::World& w, int robots) {
        eng::GameObject* o = w.createObject("PlayerSelection");
        o->addComponent<eng::SoundPlayer>();
        screen = o->addComponent<PlayerSelection>();
        for (int i = 0; i < robots; ++i) {
            screen->Players.push_back(w.createObject("Players" + std::to_string(i + 1)));
        }
        screen->leftBtn = w.createObject("SelectionBtn_left");
        screen->rightBtn = w.createObject("SelectionBtn_right");
        screen->BuyBtn = w.createObject("BuyButton");
        screen->SelectBtn = w.createObject("ChangeScene_2");
        screen->buyText = w.createObject("buyText")->addComponent<eng::Text>();
        screen->coins = w.createObject("coins")->addComponent<eng::Text>();
        screen->missingText = w.createObject("missingText")->addComponent<eng::Text>();
        screen->equippedMark = w.createObject("equippedMark");
        screen->cannotBuyBtn = w.createObject("CannotBuy");
        screen->whyText = w.createObject("whyText")->addComponent<eng::Text>();
        screen->whyText->gameObject().setActive(false);
    }
    // A hidden object and a name that no object carries both read as false, so a check for false
    // relies on the name being spelt as in build.
    bool active(const char* name) const {
        for (eng::GameObject* o : world.hierarchy()) {
            if (o->name() == name) {
                return o->activeSelf();
            }
        }
        return false;
    }
    std::string label() const { return screen->buyText->text; }
    // Browses to a robot with the right button, a frame per press.
    void browseTo(int index) {
        // `index` must be a robot that exists. With three robots, an index of 3 would be set back
        // to 2 in each frame and the loop would not end.
        while (PlayerSelection::SelectCount < index) {
            screen->SelectionBtn("right");
            frames(1);
        }
    }

    PlayerSelection* screen = nullptr;
};

TEST_F(PlayerSelectionTest, BuyStateFollowsCashAndPurchase) {
    struct Case {
        int robot, cash, bought;
        bool buyShown, selectShown;
        const char* label;
    };
    // Robot 0 is free, robot 1 costs 200 and robot 2 costs 500, and cash equal to the price is
    // enough. A bought robot shows "Bought" whatever the cash. Robot 1's label ends in a space
    // while affordable and has none otherwise, so the two texts must stay distinct.
    const Case cases[] = {
        {0, 0, 0, false, true, "Free"},      {1, 200, 0, true, false, "200 "},
        {1, 199, 0, false, false, "200"},    {1, 0, 1, false, true, "Bought"},
        {2, 500, 0, true, false, "500"},     {2, 499, 0, false, false, "500"},
        {2, 9999, 1, false, true, "Bought"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot) + " cash " + std::to_string(c.cash));
        setPref(progress::CashPref, c.cash);
        // The robot not under test is reset to 0, or a flag set by an earlier case would carry
        // over.
        setPref(progress::Player2Buy, c.robot == 1 ? c.bought : 0);
        setPref(progress::Player3Buy, c.robot == 2 ? c.bought : 0);
        open();
        browseTo(c.robot);
        EXPECT_EQ(active("BuyButton"), c.buyShown);
        EXPECT_EQ(active("ChangeScene_2"), c.selectShown);
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(screen->coins->text, std::to_string(c.cash));
    }
}

TEST_F(PlayerSelectionTest, BuyingRobotOneWithExactlyItsPriceLeavesNoCash) {
    setPref(progress::CashPref, 200);
    open();
    browseTo(1);
    screen->BuyButton();
    EXPECT_EQ(pref(progress::Player2Buy), 1);
    // 200 - 200 = 0 is stored at once. The cash no longer covers the price, so the flag has to win
    // over the cash for the next frame to show "Bought".
    EXPECT_EQ(pref(progress::CashPref), 0);
    frames(1);
    EXPECT_EQ(label(), "Bought");
    EXPECT_FALSE(active("BuyButton"));
    EXPECT_TRUE(active("ChangeScene_2"));
    EXPECT_EQ(screen->coins->text, "0");
}

TEST_F(PlayerSelectionTest, BuyingTakesEachRobotsPriceAndTheFreeOneTakesNothing) {
    struct Case {
        int robot;
        std::string_view key;
        int cashAfter;
    };
    // From 600 the purchases leave 600, 400 and 100. The free robot costs nothing but still gets
    // its flag set to 1.
    for (const Case& c : {Case{0, progress::Player1Buy, 600}, Case{1, progress::Player2Buy, 400},
                          Case{2, progress::Player3Buy, 100}}) {
        setPref(progress::CashPref, 600);
        open();
        browseTo(c.robot);
        screen->BuyButton();
        EXPECT_EQ(pref(c.key), 1) << c.robot;
        EXPECT_EQ(pref(progress::CashPref), c.cashAfter) << c.robot;
    }
}

TEST_F(PlayerSelectionTest, BrowsingFromAnIndexAtTheLimitsStopsThere) {
    open();
    // One step further would overflow a signed int, which is undefined behaviour. No frame runs
    // after the press, since that would bring the index back into range and hide the result.
    for (const auto& [from, direction] :
         {std::pair{INT_MIN, "left"}, std::pair{INT_MAX, "right"}}) {
        PlayerSelection::SelectCount = from; // from the command line
        screen->SelectionBtn(direction);
        EXPECT_EQ(PlayerSelection::SelectCount, from) << direction;
    }
}

TEST_F(PlayerSelectionTest, BrowsingStopsAtBothEndsInTheNextFrame) {
    open();
    EXPECT_FALSE(active("SelectionBtn_left"));
    EXPECT_TRUE(active("SelectionBtn_right"));
    EXPECT_TRUE(active("Players1"));
    EXPECT_FALSE(active("Players2"));

    screen->SelectionBtn("left");
    // The press itself goes one past the end, and the next frame brings the index back to 0, or
    // from 3 to 2 at the other end.
    EXPECT_EQ(PlayerSelection::SelectCount, -1);
    EXPECT_EQ(countLogged("left pushed"), 1);
    frames(1);
    EXPECT_EQ(PlayerSelection::SelectCount, 0);

    browseTo(2);
    EXPECT_TRUE(active("SelectionBtn_left"));
    EXPECT_FALSE(active("SelectionBtn_right"));
    EXPECT_TRUE(active("Players3"));
    EXPECT_FALSE(active("Players1"));
    screen->SelectionBtn("right");
    EXPECT_EQ(PlayerSelection::SelectCount, 3);
    frames(1);
    EXPECT_EQ(PlayerSelection::SelectCount, 2);

    // Only the exact words browse, but every press clicks.
    const int before = clicks();
    screen->SelectionBtn("Left");
    screen->SelectionBtn("");
    frames(1);
    EXPECT_EQ(PlayerSelection::SelectCount, 2);
    EXPECT_EQ(clicks(), before + 2);
}

TEST_F(PlayerSelectionTest, SingleRobotHidesBothBrowseButtons) {
    open(1);
    // With one robot the highest index is 0, so the screen is at both ends at once.
    EXPECT_EQ(screen->maxSelectCount, 0);
    EXPECT_FALSE(active("SelectionBtn_left"));
    EXPECT_FALSE(active("SelectionBtn_right"));
}

TEST_F(PlayerSelectionTest, OpeningAlwaysStartsAtTheFreeRobot) {
    PlayerSelection::SelectCount = 2;
    open();
    EXPECT_EQ(PlayerSelection::SelectCount, 0);
    EXPECT_TRUE(active("Players1"));
}

// Only 1 is bought. Any other flag (another program's write) is not: otherwise the select button
// of the free robot, shown before browsing on, stays up and hands the robot over for nothing.
TEST_F(PlayerSelectionTest, AFlagOtherThanOneReadsAsNotBought) {
    for (const int flag : {-1, 2, 5, 7, INT_MIN, INT_MAX}) {
        for (const int robot : {1, 2}) {
            SCOPED_TRACE("robot " + std::to_string(robot) + " flag " + std::to_string(flag));
            // The table starts with robot 1, as the free robot has no terms, so the index is the
            // robot number less one.
            const PlayerSelection::Terms& terms = PlayerSelection::kTerms[robot - 1];
            setPref(terms.key, flag);
            setPref(progress::CashPref, terms.price - 1);
            open();
            ASSERT_TRUE(active("ChangeScene_2")) << "the free robot is selectable";
            browseTo(robot);
            EXPECT_FALSE(active("ChangeScene_2"));
            EXPECT_FALSE(active("BuyButton"));
            EXPECT_EQ(label(), terms.unaffordable);

            // The screen stays open while the cash changes, so the next frame has to read it again
            // instead of relying on what it found on opening.
            setPref(progress::CashPref, terms.price);
            frames(1);
            EXPECT_TRUE(active("BuyButton"));
            EXPECT_FALSE(active("ChangeScene_2"));
            EXPECT_EQ(label(), terms.affordable);
            screen->BuyButton();
            EXPECT_EQ(pref(terms.key), 1);
            EXPECT_EQ(pref(progress::CashPref), 0);
            // Leaves this robot unbought for the rounds that test the other one.
            setPref(terms.key, 0);
        }
    }
}

// The buy button hides only in the next frame, so a second tap can come first.
TEST_F(PlayerSelectionTest, ABuyDoesNothingOnceBoughtOrWhenTheCashNoLongerCoversIt) {
    struct Case {
        int robot, cash, flag;
        int cashAfter, flagAfter;
    };
    const Case cases[] = {
        {1, 200, 1, 200, 1},   // bought already: nothing taken
        {2, 9999, 1, 9999, 1}, //
        {1, 199, 0, 199, 0},   // one short of the price
        {2, 0, 0, 0, 0},       //
        {2, -50, 3, -50, 3},   // in debt, with an odd flag: neither bought nor changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot) + " cash " + std::to_string(c.cash));
        const std::string_view key = PlayerSelection::kTerms[c.robot - 1].key;
        setPref(key, c.flag);
        setPref(progress::CashPref, c.cash);
        open();
        browseTo(c.robot);
        const int before = clicks();
        // The buy button is hidden in all these cases by now, so the direct call shows that
        // BuyButton checks the flag and the cash itself.
        screen->BuyButton();
        EXPECT_EQ(pref(progress::CashPref), c.cashAfter);
        EXPECT_EQ(pref(key), c.flagAfter);
        EXPECT_EQ(clicks(), before + 1) << "the press still clicks";
    }
}

TEST_F(PlayerSelectionTest, SceneButtonClicksThenLoadsTheIndex) {
    open();
    // The index refers to the two-scene table of `open`, where 1 is the gun screen.
    screen->ChangeScene(1);
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "GunSelection");
}

// What explains the robot on show: the cash missing while it is unaffordable, in place of the
// buy button a press that says why and changes nothing, and the mark of the robot in play.
TEST_F(PlayerSelectionTest, TheRobotOnShowExplainsItsPriceTheCashMissingAndWhatIsEquipped) {
    tone("denied", 0.1);
    struct Case {
        int robot, cash, bought, equippedBefore;
        const char* missing; // empty: nothing missing
        bool equipped;
        const char* why; // after a press of CannotBuy; empty: the press says nothing
    };
    // The missing cash is the price less the cash, so a debt adds to it: 500 - (-20) = 520.
    const Case cases[] = {
        {1, 150, 0, 0, "Price 200, you need 50 more cash", false,
         "Not enough cash: this robot costs 200, you have 150"},
        {2, 499, 0, 0, "Price 500, you need 1 more cash", false,
         "Not enough cash: this robot costs 500, you have 499"},
        {2, -20, 0, 0, "Price 500, you need 520 more cash", false,
         "Not enough cash: this robot costs 500, you have -20"},
        {1, 200, 0, 0, "", false, ""}, // affordable: the buy button shows, nothing missing
        {2, 0, 1, 2, "", true, ""},    // bought, and the robot in play
        {0, 0, 0, 0, "", true, ""},    // the free robot, in play
        {0, 0, 0, 1, "", false, ""},   // the free robot while robot 1 is in play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot) + " cash " + std::to_string(c.cash));
        setPref(progress::CashPref, c.cash);
        setPref(progress::Player2Buy, c.robot == 1 ? c.bought : 0);
        setPref(progress::Player3Buy, c.robot == 2 ? c.bought : 0);
        // Opening resets the index to 0, so the screen must take the robot in play from the value
        // held before. With 1 held here, the free robot shows without the mark.
        PlayerSelectionShared::SelectCount = c.equippedBefore;
        open();
        browseTo(c.robot);
        const bool unaffordable = *c.missing != '\0';
        EXPECT_EQ(screen->missingText->text, c.missing);
        EXPECT_EQ(active("CannotBuy"), unaffordable);
        EXPECT_EQ(active("BuyButton"), !unaffordable && c.robot != 0 && !c.bought)
            << "the buy button's own rule";
        EXPECT_EQ(active("equippedMark"), c.equipped);

        // Both counters run on across the cases, so each case compares with its own start.
        const int denied = sound->playCount("denied");
        const int before = clicks();
        // Called in the other cases too, where the button is hidden: it then clicks but plays no
        // "denied" and shows no text.
        screen->CannotBuy();
        frames(1);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(pref(progress::CashPref), c.cash) << "a press that cannot buy changes nothing";
        EXPECT_EQ(pref(progress::Player2Buy), c.robot == 1 ? c.bought : 0);
        EXPECT_EQ(pref(progress::Player3Buy), c.robot == 2 ? c.bought : 0);
        EXPECT_EQ(active("whyText"), unaffordable);
        EXPECT_EQ(sound->playCount("denied"), denied + (unaffordable ? 1 : 0));
        if (unaffordable) {
            EXPECT_EQ(screen->whyText->text, c.why);
            // Counting the frame above, the text still shows 111 frames after the press and is
            // gone after 126, so its end must fall between the two.
            frames(110); // the moment is 2 s
            EXPECT_TRUE(active("whyText"));
            frames(15);
            EXPECT_FALSE(active("whyText"));
        }
    }
}

} // namespace
