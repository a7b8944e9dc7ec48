/*
 * Checks when the player's weapon fires, how soon it is ready again, and what its shots do.
 * Requests come from FireAction directly, from the key S, or from a system that presses the fire
 * button at the start of a frame; the shots are then counted by name in the hierarchy. A robot
 * aims before it fires and waits for its animation, while a vehicle fires at once and has a short
 * delay. Timing tests run at several frame steps and count frames, so a volley that is one frame
 * early or late fails.
 */
#include "player/RobotPlay.h"
#include "combat/CarDestruction.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Joystick.h"
#include "player/Bullet.h"
#include "scenes/robot/RobotRig.h"
#include "tests/combat/CombatFixture.h"
#include "tests/level/LevelFixture.h"
#include "tests/platform/FrameSteps.h"

#include <utility>

namespace {

using eng::Vec3;

// Presses a form's fire button with the frame's events, as the user interface delivers a touch:
// once, or on every frame while held.
class FireButton final : public eng::EngineSystem {
public:
    void beginFrame(eng::World&) override {
        // While held, the exchange is not reached and a waiting press is kept; otherwise it reads
        // the press and clears it, so one press gives one request. With no weapon nothing happens.
        if (weapon && (held || std::exchange(pressed, false))) {
            weapon->FireAction();
        }
    }
    RobotPlay* weapon = nullptr;
    bool pressed = false;
    bool held = false;
};

// A form with its weapon: muzzles 2 units ahead (side by side), the shot template of the
// combat tests, a joystick, and the robot's animator for the robot kind.
class WeaponTest : public CombatTest {
protected:
    WeaponTest() {
        keys = world.addSystem<QueuedKeys>();
        button = world.addSystem<FireButton>();
    }

    // Creates the one form that a test fires with. The two kinds differ here in their name and in
    // the animator, which the robot alone gets because its firing goes through the shooting
    // animation.
    RobotPlay* form(RobotPlay::FormKind kind, int muzzles) {
        eng::GameObject* o =
            world.createObject(kind == RobotPlay::FormKind::robot ? "PlayerRobot" : "PlayerBike");
        o->setTag("Player");
        if (kind == RobotPlay::FormKind::robot) {
            robot_rig::addAnimator(*o);
        }
        auto* weapon = o->addComponent<RobotPlay>();
        weapon->playerForm = kind;
        weapon->bulletPrefab = shotTemplate();
        weapon->FireSpeed = 5000;
        for (int k = 0; k < muzzles; ++k) {
            eng::GameObject* muzzle = world.createObject("muzzle" + std::to_string(k + 1), o);
            // The muzzles stand at x = 0, 0.5 and 1, so the shots of one volley do not start in
            // the same place.
            muzzle->transform().setLocalPosition({0.5f * float(k), 1.3f, 2.0f});
            weapon->bulletSpawnPoints.emplace_back(muzzle);
        }
        stick = world.createObject("LeftJoyStick")->addComponent<eng::Joystick>();
        weapon->joyStick = &stick->gameObject();
        // One frame with the weapon in the world before the test asks for its first shot.
        frames(1);
        return weapon;
    }
    std::vector<eng::GameObject*> shots() const {
        std::vector<eng::GameObject*> found;
        for (eng::GameObject* o : world.hierarchy()) {
            // An object already marked for removal can still be listed, and counting it would hide
            // that a shot has ended.
            if (o->name() == "shot" && !o->isBeingRemoved()) {
                found.push_back(o);
            }
        }
        return found;
    }
    void pressS() {
        keys->pending.emplace_back(eng::Key::S, true);
        frames(1);
        // The release is just queued and arrives with the next frame that a test runs.
        keys->pending.emplace_back(eng::Key::S, false);
    }

    // Removes a form, its joystick and its shots, so the next form is the only one that fires
    // and the shots counted are its own.
    void remove(RobotPlay* weapon) {
        // Cleared before the form is destroyed, because the button system would otherwise call
        // FireAction through a dangling pointer in the frame below.
        button->weapon = nullptr;
        world.destroy(&weapon->gameObject());
        world.destroy(&stick->gameObject());
        for (eng::GameObject* shot : shots()) {
            world.destroy(shot);
        }
        frames(1);
    }

    QueuedKeys* keys = nullptr;
    FireButton* button = nullptr;
    eng::Joystick* stick = nullptr;
};

TEST_F(WeaponTest, RobotAimsThenFiresAndRearmsBackInMovement) {
    RobotPlay* weapon = form(RobotPlay::FormKind::robot, 1);
    auto* anim = weapon->gameObject().getComponent<eng::Animator>();
    weapon->FireAction();
    EXPECT_TRUE(weapon->isShooting);
    EXPECT_FALSE(stick->activated) << "no walking while aiming";
    EXPECT_TRUE(anim->getBool("shoot"));
    EXPECT_TRUE(anim->getBool("inAction"));
    // 0.38 s is just short of the 0.4 s aim; the 0.05 s further on makes 0.43 s, by which time the
    // shot has left.
    seconds(0.38);
    weapon->FireAction(); // ignored during the aim
    EXPECT_TRUE(shots().empty());
    seconds(0.05);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_FALSE(anim->getBool("shoot"));
    EXPECT_FALSE(anim->getBool("inAction"));
    weapon->FireAction(); // ignored until the animation is back in "Movement"
    seconds(0.5);
    // Firing is over but the animation is not, so the weapon is still busy and the joystick still
    // off about 0.9 s after the request.
    EXPECT_TRUE(weapon->isShooting);
    EXPECT_FALSE(stick->activated);
    seconds(1.2);
    EXPECT_FALSE(weapon->isShooting);
    EXPECT_TRUE(stick->activated);
    EXPECT_EQ(countLogged("Locomotion"), 1);
    EXPECT_EQ(shots().size(), 1u) << "one volley per shooting animation";
    pressS();
    EXPECT_TRUE(weapon->isShooting) << "the key S fires";
}

TEST_F(WeaponTest, RobotFiresOnTheFrameItsAimOfFourTenthsIsReached) {
    // Both ways of asking are tried at each step, since a request from a key and one from the
    // button could reach the weapon at different points of a frame.
    for (const FrameStep step : kFrameSteps) {
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(std::to_string(step.dt) + (byButton ? " fire button" : " key S"));
            RobotPlay* weapon = form(RobotPlay::FormKind::robot, 1);
            if (byButton) {
                button->weapon = weapon;
                button->pressed = true;
            } else {
                keys->pending.emplace_back(eng::Key::S, true);
            }
            frames(1, step.dt); // the frame of the request
            keys->pending.emplace_back(eng::Key::S, false);
            ASSERT_TRUE(weapon->isShooting);
            int waited = 0;
            // The limit of 100 frames makes a weapon that does not fire fail the check below
            // instead of looping for ever.
            while (shots().empty() && waited < 100) {
                frames(1, step.dt);
                ++waited;
            }
            // Four tenths counted from the frame after the request: a step with 6 frames to the
            // tenth has to wait exactly 24.
            EXPECT_EQ(waited, 4 * step.framesPerTenth);
            remove(weapon);
        }
    }
}

TEST_F(WeaponTest, VehicleHeldDownFiresEveryTenthPlusTheFrameOfItsRearm) {
    // The re-arm runs after the frame's presses, so the press of that frame still finds the
    // weapon busy and the next volley leaves one frame later.
    for (const FrameStep step : kFrameSteps) {
        SCOPED_TRACE(step.dt);
        RobotPlay* weapon = form(RobotPlay::FormKind::vehicle, 1);
        button->weapon = weapon;
        button->held = true;
        std::vector<int> volleyFrames;
        std::size_t count = 0;
        for (int frame = 1; volleyFrames.size() < 5 && frame < 100; ++frame) {
            frames(1, step.dt);
            // A rise in the count marks a new volley. That works because shots last 5 seconds, far
            // longer than five volleys take, so none disappears in between.
            if (shots().size() > count) {
                count = shots().size();
                volleyFrames.push_back(frame);
            }
        }
        ASSERT_EQ(volleyFrames.size(), 5u);
        for (std::size_t k = 1; k < volleyFrames.size(); ++k) {
            // With 6 frames to the tenth, the volleys are 7 frames apart.
            EXPECT_EQ(volleyFrames[k] - volleyFrames[k - 1], step.framesPerTenth + 1) << k;
        }
        button->held = false;
        remove(weapon);
    }
}

TEST_F(WeaponTest, HiddenOrHitFormDoesNotFire) {
    RobotPlay* weapon = form(RobotPlay::FormKind::robot, 1);
    weapon->isHit = true;
    weapon->FireAction();
    EXPECT_FALSE(weapon->isShooting);
    // Called before the form is hidden, so that the second refusal tests the hiding and not the
    // hit.
    weapon->OnHitEnd();
    weapon->gameObject().setActive(false);
    weapon->FireAction();
    EXPECT_FALSE(weapon->isShooting);
}

TEST_F(WeaponTest, VehicleFiresAtOnceAndRearmsAfterATenth) {
    RobotPlay* weapon = form(RobotPlay::FormKind::vehicle, 1);
    weapon->FireAction();
    EXPECT_EQ(shots().size(), 1u);
    seconds(0.08);
    weapon->FireAction();
    EXPECT_EQ(shots().size(), 1u) << "too soon";
    // 0.12 s after the first shot, which is past the delay of a tenth.
    seconds(0.04);
    weapon->FireAction();
    EXPECT_EQ(shots().size(), 2u);
    // Held down for a second: one volley per 0.1 s, plus the frame in which the re-arm runs.
    for (int frame = 0; frame < 60; ++frame) {
        weapon->FireAction();
        frames(1);
    }
    // At 7 frames a volley, 60 frames give 8 or 9, on top of the 2 shots already there; the bounds
    // leave room for where the first one falls.
    EXPECT_GE(shots().size(), 2u + 8u);
    EXPECT_LE(shots().size(), 2u + 10u);
}

TEST_F(WeaponTest, VolleyLeavesEveryMuzzleNamingTheShooterAndLastsFiveSeconds) {
    RobotPlay* weapon = form(RobotPlay::FormKind::vehicle, 3);
    // Turned by 90 degrees so that forward is +x; a shot that ignored the form's heading would fly
    // along z and fail below.
    weapon->gameObject().transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    weapon->FireAction();
    const auto volley = shots();
    ASSERT_EQ(volley.size(), 3u);
    for (eng::GameObject* shot : volley) {
        EXPECT_EQ(shot->getComponent<BulletScript>()->fireSource.get(), &weapon->gameObject());
        // 5000 × the 0.02 s step: 100 units a second along the muzzle's forward (+x here).
        const Vec3 v = shot->getComponent<eng::RigidBody>()->velocity();
        EXPECT_NEAR(v.x, 100.0f, 1e-3f);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    }
    // The pair of waits brackets the lifetime: all three shots are there at 4.9 s and gone at 5.1
    // s.
    seconds(4.9);
    EXPECT_EQ(shots().size(), 3u);
    seconds(0.2);
    EXPECT_TRUE(shots().empty());
}

TEST_F(WeaponTest, RunningIntoAnIntactCarWrecksItOnce) {
    RobotPlay* weapon = form(RobotPlay::FormKind::robot, 1);
    eng::GameObject* carObject = target("car", "EnemyCar", {0, 0, 0});
    auto* car = carObject->addComponent<CarDestruction>();
    int fires = 0;
    // Stands in for the real effect and counts its calls, so a second wrecking of the same car
    // would show as 2.
    car->Fire = [&fires](eng::World& w) {
        ++fires;
        return w.createObject("Fire");
    };
    frames(1);
    // The contact is handed over directly, so the test does not depend on the physics bringing the
    // two together.
    weapon->onContact(eng::Contact{carObject});
    EXPECT_TRUE(car->isDestroyed);
    weapon->onContact(eng::Contact{carObject});
    EXPECT_EQ(fires, 1);
}

TEST_F(WeaponTest, StraightBulletFliesInGameTimeAndVanishesInRealTime) {
    eng::GameObject* bullet = world.createObject("bullet");
    bullet->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    bullet->addComponent<Bullet>();
    // The reference turns false once the bullet is gone, whereas the raw pointer would dangle and
    // could not be tested.
    const eng::ObjectRef kept(bullet);
    seconds(1.0);
    EXPECT_NEAR(bullet->transform().position().x, 0.8f, 0.03f);
    world.time().timeScale = 0.0f;
    seconds(0.5);
    EXPECT_NEAR(bullet->transform().position().x, 0.8f, 0.03f) << "stands still while paused";
    // 1.0 + 0.5 + 0.6 makes 2.1 s of real time, but just 1 s of game time, so a lifetime counted
    // in game time would leave the bullet here.
    seconds(0.6);
    EXPECT_FALSE(kept) << "gone after 2 s of real time, paused or not";
}

} // namespace
