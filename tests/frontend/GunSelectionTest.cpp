/*
 * Drives the gun selection screen through a hand-built scene and checks what it stores, shows and
 * plays. A test typically puts cash and gun flags into the store, calls open() to rebuild the
 * scene and run a frame, then presses something and reads the store and the objects back. Taps go
 * through the input queue and the camera, so colliders decide what is hit, while tests that need
 * several presses within one frame call pressOn directly. The store outlives a scene, so a value
 * written by one case is still there for the next unless it is set again.
 */
#include "frontend/GunSelection.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// A bare gun screen between two other scenes: a camera 10 units back looking at five guns in a
// row, the buy objects above guns 4 and 5, the back object on the left, a loading screen.
class GunSelectionTest : public FrontendTest {
protected:
    GunSelectionTest() { eng::PhysicsWorld::of(world); }

    // The order of the table matters: the back key leads to index 0 and the back object to the
    // index before this one, 1. A second call rebuilds the scene, so camera and screen then point
    // into the new one and older object pointers must not be used.
    void open() {
        scenes({emptyScene("main"),
                emptyScene("PlayerSelection"),
                {"GunSelection", [this](eng::World& w) { build(w); }}});
        world.loadSceneNow(2);
        frames(1);
    }
    // With colliderOn false the object exists but a tap passes it by, which is how guns 4 and 5
    // start.
    static eng::GameObject* pickable(eng::World& w, const std::string& name, eng::Vec3 at,
                                     bool colliderOn = true) {
        eng::GameObject* o = w.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<eng::BoxCollider>()->setEnabled(colliderOn);
        return o;
    }
    void build(eng::World& w) {
        eng::GameObject* cam = w.createObject("UIcamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = cam->addComponent<eng::Camera>();
        eng::GameObject* o = w.createObject("GunSelection");
        o->addComponent<eng::SoundPlayer>();
        screen = o->addComponent<GunSelection>();
        screen->UIcamera = camera;
        for (int i = 0; i < 5; ++i) {
            const bool paid = i >= 3;
            // Guns stand 2 units apart from x = -4, which puts gun 4 at 2 and gun 5 at 4, the same
            // x as their buy and locked objects.
            eng::GameObject* gun = pickable(w, "Gun" + std::to_string(i + 1),
                                            {-4.0f + 2.0f * float(i), 0.0f, 0.0f}, !paid);
            // Only the paid guns get a renderer, so spriteDrawn may be asked about guns 4 and 5
            // alone.
            if (paid) {
                gun->addComponent<eng::MeshRenderer>(eng::share(eng::boxMesh({1, 1, 1})));
            }
        }
        screen->gun4 = w.find("Gun4");
        screen->gun5 = w.find("Gun5");
        screen->gun4Buy = pickable(w, "buyGun4", {2.0f, 2.0f, 0.0f});
        screen->gun5Buy = pickable(w, "buyGun5", {4.0f, 2.0f, 0.0f});
        // Both start hidden, so a buy object that shows in a test was switched on by the screen.
        screen->gun4Buy->setActive(false);
        screen->gun5Buy->setActive(false);
        screen->backBtn = pickable(w, "backBtn", {-4.0f, 3.0f, 0.0f});
        screen->loadingScreen = w.createObject("loadingScreen");
        screen->loadingScreen->setActive(false);
        for (int i = 0; i < 5; ++i) {
            const std::string gun = "Gun" + std::to_string(i + 1);
            // Prices and marks are added in gun order, index 0 for Gun1, the same counting as the
            // stored TankSelected.
            screen->priceTexts.emplace_back(
                w.createObject(gun + "Price")->addComponent<eng::Text>());
            screen->equippedMarks.emplace_back(w.createObject(gun + "Equipped"));
        }
        screen->gun4Locked = pickable(w, "lockedGun4", {2.0f, -2.0f, 0.0f});
        screen->gun5Locked = pickable(w, "lockedGun5", {4.0f, -2.0f, 0.0f});
        screen->whyText = w.createObject("whyText")->addComponent<eng::Text>();
        screen->whyText->gameObject().setActive(false);
    }
    // Searches the hierarchy, inactive objects included, because shown() has to ask about hidden
    // ones. An unknown name gives null, so the helpers below need a name that exists in the
    // current scene.
    eng::GameObject* object(const std::string& name) const {
        for (eng::GameObject* o : world.hierarchy()) {
            if (o->name() == name) {
                return o;
            }
        }
        return nullptr;
    }
    // A press and release of the pointer at the object's point on the screen, over two frames.
    void tap(const std::string& name) {
        // Needs the camera that build() made, so open() must come before the first tap.
        const eng::Vec3 p = camera->worldToScreenPoint(object(name)->transform().position(),
                                                       world.services().screenSize);
        tapAt({p.x, p.y});
    }
    void tapAt(eng::Vec2 point) {
        input->pointer(point, eng::PointerPhase::Down);
        frames(1);
        input->pointer(point, eng::PointerPhase::Up);
        frames(1);
    }
    bool spriteDrawn(const char* gun) const {
        return object(gun)->getComponent<eng::MeshRenderer>()->enabled();
    }
    bool pickableNow(const char* gun) const {
        return object(gun)->getComponent<eng::BoxCollider>()->enabled();
    }
    bool shown(const char* name) const { return object(name)->activeSelf(); }

    eng::Camera* camera = nullptr;
    GunSelection* screen = nullptr;
};

TEST_F(GunSelectionTest, BuyObjectsShowWhileCashCoversTheirPrice) {
    struct Case {
        int cash;
        bool buy4, buy5;
    };
    // 99 and 100, then 299 and 300, lie on either side of the two prices and show that cash equal
    // to the price is enough. An affordable gun gives up its own mesh for the buy object, yet
    // stays unpickable until it is paid for.
    for (const Case c : {Case{0, false, false}, Case{99, false, false}, Case{100, true, false},
                         Case{299, true, false}, Case{300, true, true}}) {
        SCOPED_TRACE(c.cash);
        setPref(progress::CashPref, c.cash);
        open();
        EXPECT_EQ(shown("buyGun4"), c.buy4);
        EXPECT_EQ(shown("buyGun5"), c.buy5);
        EXPECT_EQ(spriteDrawn("Gun4"), !c.buy4);
        EXPECT_EQ(spriteDrawn("Gun5"), !c.buy5);
        EXPECT_FALSE(pickableNow("Gun4"));
    }
}

TEST_F(GunSelectionTest, BuyingGunFourWithExactlyItsPriceMakesItPickable) {
    setPref(progress::CashPref, 100);
    open();
    tap("buyGun4");
    EXPECT_EQ(pref(progress::Gun4), 1);
    EXPECT_EQ(pref(progress::CashPref), 0);
    EXPECT_FALSE(shown("buyGun4"));
    EXPECT_TRUE(pickableNow("Gun4"));
    EXPECT_FALSE(spriteDrawn("Gun4")); // once undrawn it stays so

    // Buying does not choose the gun; that takes a second tap. Gun 4 is stored as 3 because the
    // index counts from 0.
    tap("Gun4");
    EXPECT_EQ(pref(progress::TankSelected), 3);
    EXPECT_TRUE(shown("loadingScreen"));
}

TEST_F(GunSelectionTest, BuyingGunFiveLeavesGunFourUnaffordableButUndrawn) {
    setPref(progress::CashPref, 350);
    open();
    ASSERT_TRUE(shown("buyGun4"));
    ASSERT_TRUE(shown("buyGun5"));
    // 350 covers either gun but not both: gun 5 leaves 50, below the 100 for gun 4, so that buy
    // object goes away too. The mesh of gun 4 was undrawn at 350 and does not come back.
    tap("buyGun5");
    EXPECT_EQ(pref(progress::Gun5), 1);
    EXPECT_EQ(pref(progress::CashPref), 50);
    EXPECT_FALSE(shown("buyGun4"));
    EXPECT_FALSE(shown("buyGun5"));
    EXPECT_FALSE(spriteDrawn("Gun4"));
    EXPECT_TRUE(pickableNow("Gun5"));
    EXPECT_FALSE(pickableNow("Gun4"));
}

TEST_F(GunSelectionTest, BoughtGunKeepsItsBuyObjectHiddenWhateverTheCash) {
    setPref(progress::CashPref, 1000);
    setPref(progress::Gun4, 1);
    open();
    // The flag outweighs the cash: 1000 would pay for gun 4 again, but only gun 5 is still
    // offered.
    EXPECT_FALSE(shown("buyGun4"));
    EXPECT_TRUE(shown("buyGun5"));
    EXPECT_TRUE(pickableNow("Gun4"));
}

TEST_F(GunSelectionTest, TappingAGunStoresItsIndexAndShowsLoading) {
    struct Case {
        const char* gun;
        int stored;
    };
    for (const Case c : {Case{"Gun1", 0}, Case{"Gun2", 1}, Case{"Gun3", 2}}) {
        // Reopening builds a new, hidden loading screen, so the check below cannot be met by the
        // one left from the previous gun.
        open();
        tap(c.gun);
        EXPECT_EQ(pref(progress::TankSelected), c.stored) << c.gun;
        EXPECT_TRUE(shown("loadingScreen")) << c.gun;
        EXPECT_EQ(world.currentSceneName(), "GunSelection");
    }
}

TEST_F(GunSelectionTest, LockedGunCannotBeTapped) {
    setPref(progress::CashPref, 50);
    open();
    // The collider of gun 4 is still off, so the tap finds nothing to choose and the stored index
    // stays 0.
    tap("Gun4");
    EXPECT_EQ(pref(progress::TankSelected), 0);
    EXPECT_FALSE(shown("loadingScreen"));
}

TEST_F(GunSelectionTest, BackObjectLoadsThePreviousIndex) {
    open();
    tap("backBtn");
    EXPECT_EQ(world.currentSceneName(), "PlayerSelection");
}

TEST_F(GunSelectionTest, PressOnNothingOnlyClicks) {
    open();
    // A point near the corner of the screen, away from the objects. The click sounds although
    // nothing is hit.
    tapAt({5.0f, 5.0f});
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(screen->lastHit.get(), nullptr);
    EXPECT_FALSE(shown("loadingScreen"));
    EXPECT_EQ(world.currentSceneName(), "GunSelection");
}

TEST_F(GunSelectionTest, BackKeyLeavesForTheMenuOnAndroidOnly) {
    open();
    // The same key is tried before and after the switch to Android, so the platform alone makes
    // the difference.
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(world.currentSceneName(), "GunSelection");
    world.services().platform = eng::RuntimePlatform::Android;
    releaseKey(eng::Key::Escape);
    EXPECT_EQ(world.currentSceneName(), "main");
}

// A pointer and a focused key can both press in one frame, before the buy object hides.
TEST_F(GunSelectionTest, APaidGunIsBoughtOnceAndOnlyWhileTheCashCoversIt) {
    struct Case {
        const char* buy;
        std::string_view key;
        int cash, flag;
        int cashAfter, flagAfter;
    };
    const Case cases[] = {
        {"buyGun4", progress::Gun4, 100, 0, 0, 1},   // exactly the price, twice
        {"buyGun5", progress::Gun5, 700, 0, 400, 1}, // enough for two
        {"buyGun4", progress::Gun4, 500, 1, 500, 1}, // bought already
        {"buyGun5", progress::Gun5, 299, 0, 299, 0}, // one short
        {"buyGun4", progress::Gun4, 100, -3, 0, 1},  // an odd flag is not bought
        {"buyGun5", progress::Gun5, 300, 2, 0, 1},   //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buy) + " cash " + std::to_string(c.cash));
        setPref(progress::CashPref, c.cash);
        setPref(c.key, c.flag);
        open();
        // With no frame between them, both presses arrive before the screen can hide the buy
        // object, and the second must be turned down by what is stored: 700 becomes 400, not 100.
        // Calling pressOn also reaches a buy object that is hidden already, as for the gun bought
        // before.
        screen->pressOn(object(c.buy));
        screen->pressOn(object(c.buy));
        EXPECT_EQ(pref(progress::CashPref), c.cashAfter);
        EXPECT_EQ(pref(c.key), c.flagAfter);
        frames(1);
        EXPECT_EQ(pickableNow(c.key == progress::Gun4 ? "Gun4" : "Gun5"), c.flagAfter == 1);
        // The cases share one store, so the flag is cleared to leave this gun unbought while the
        // other is tested.
        setPref(c.key, 0);
    }
}

TEST_F(GunSelectionTest, OnceTheBackObjectIsPressedTheScreenTakesNoFurtherPress) {
    setPref(progress::CashPref, 100);
    open();
    const int before = clicks();
    // The scene changes only in the next frame, so the old screen is still there to receive two
    // more presses. Cash of 100 would pay for gun 4, so a lack of cash cannot explain the refusal.
    screen->pressOn(object("backBtn"));
    screen->pressOn(object("buyGun4"));
    screen->pressOn(object("Gun2"));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(pref(progress::Gun4), 0);
    EXPECT_EQ(pref(progress::CashPref), 100);
    EXPECT_EQ(pref(progress::TankSelected), 0);
    frames(1);
    EXPECT_EQ(world.currentSceneName(), "PlayerSelection");
}

// Every gun shows its price or "Owned", the gun in use its "Equipped" mark; a paid gun the cash
// does not cover shows a locked object in its buy object's place, and tapping that says why for a
// moment, with a sound, and changes nothing.
TEST_F(GunSelectionTest, EveryGunExplainsItsPriceWhatIsEquippedAndWhyALockedOneCannotBeBought) {
    // The fixture writes only the button clip, so the refusal sound needs its own before a locked
    // gun is tapped.
    tone("denied", 0.1);
    struct Case {
        int cash, gun4, gun5, tankSelected;
        const char* gun4Price;
        const char* gun5Price;
        int equipped;
        bool locked4, locked5;
        const char* why4; // after a tap on lockedGun4; empty when it is not shown
    };
    // An unowned gun is either on offer or locked: with 100, gun 4 can be bought and gun 5 is
    // locked. The shortfall is price less cash, 100 - 40 = 60. A flag of 2 does not count as
    // owned, and a choice of 9, beyond the last index 4, marks gun 1.
    const Case cases[] = {
        {40, 0, 0, 0, "Price 100", "Price 300", 0, true, true,
         "Not enough cash: gun 4 costs 100, you need 60 more"},
        {100, 0, 0, 2, "Price 100", "Price 300", 2, false, true, ""},
        {350, 0, 0, 1, "Price 100", "Price 300", 1, false, false, ""},
        {0, 1, 0, 3, "Owned", "Price 300", 3, false, true, ""},
        {0, 1, 1, 4, "Owned", "Owned", 4, false, false, ""},
        {0, 2, 0, 9, "Price 100", "Price 300", 0, true, true, // odd flag, damaged choice
         "Not enough cash: gun 4 costs 100, you need 100 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + " gun " + std::to_string(c.tankSelected));
        setPref(progress::CashPref, c.cash);
        setPref(progress::Gun4, c.gun4);
        setPref(progress::Gun5, c.gun5);
        setPref(progress::TankSelected, c.tankSelected);
        open();
        frames(1);
        const std::string prices[5] = {"Owned", "Owned", "Owned", c.gun4Price, c.gun5Price};
        for (int i = 0; i < 5; ++i) {
            const std::string gun = "Gun" + std::to_string(i + 1);
            EXPECT_EQ(screen->priceTexts[std::size_t(i)]->text, prices[i]) << gun;
            EXPECT_EQ(object(gun + "Equipped")->activeSelf(), i == c.equipped) << gun;
        }
        EXPECT_EQ(object("lockedGun4")->activeSelf(), c.locked4);
        EXPECT_EQ(object("lockedGun5")->activeSelf(), c.locked5);
        EXPECT_FALSE(object("lockedGun4")->activeSelf() && object("buyGun4")->activeSelf())
            << "the locked object stands in the buy object's place, never beside it";

        if (c.locked4) {
            // Play counts add up over the cases, so the tap is measured against the count just
            // before it.
            const int denied = sound->playCount("denied");
            tap("lockedGun4");
            EXPECT_EQ(sound->playCount("denied"), denied + 1);
            EXPECT_TRUE(object("whyText")->activeSelf());
            EXPECT_EQ(screen->whyText->text, c.why4);
            // A refusal writes nothing back: even the odd values 2 and 9 stay as they were stored.
            EXPECT_EQ(pref(progress::CashPref), c.cash);
            EXPECT_EQ(pref(progress::Gun4), c.gun4);
            EXPECT_EQ(pref(progress::TankSelected), c.tankSelected) << "no gun chosen";
            EXPECT_FALSE(object("loadingScreen")->activeSelf());
            // The text must outlast the two frames of the tap and be gone after 125 more.
            frames(125);
            EXPECT_FALSE(object("whyText")->activeSelf()) << "for a moment only";
        }
    }
}

} // namespace
