/*
 * Fires shots into targets and checks what HitFeedback shows, plays and counts for hits, misses,
 * kills and damage to the player. CombatTest supplies the shots and targets; this fixture adds a
 * headless sound system whose play counts can be read, and a camera object holding the sound
 * player, GamePlay and HitFeedback. Control runs from the shot through the contact and the damage
 * to the feedback, which later frames clear again. Marker, edges and notice are timed, so how long
 * a helper runs decides what is still visible when a test looks.
 */
#include "level/HitFeedback.h"
#include "combat/DamageHandler.h"
#include "level/GamePlay.h"
#include "level/HealthManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/sound/SoundSystem.h"
#include "platform/ui/Text.h"
#include "tests/combat/CombatFixture.h"
#include "tests/level/EnemyFixture.h"

#include <filesystem>

namespace {

using eng::Vec3;

// Shots of the game's kind flying into targets, with the level's feedback on "MainCamera": the
// hit marker, the four edges and the kill notice as plain objects, the sounds counted.
class HitFeedbackTest : public CombatTest {
protected:
    HitFeedbackTest() {
        sound = world.addSystem<eng::SoundSystem>(/*headless=*/true);
        sound->setSoundsDir(std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets" / "sounds");
        eng::GameObject* view = world.createObject("MainCamera");
        view->setTag("MainCamera");
        view->addComponent<eng::SoundPlayer>();
        counter = view->addComponent<GamePlay>();
        // This is the 3 in the notice "target down 1 / 3".
        counter->maxTarget = 3;
        feedback = view->addComponent<HitFeedback>();
        feedback->gamePlay = counter;
        feedback->hitMarker = world.createObject("hitMarker");
        feedback->killNotice = world.createObject("killNotice")->addComponent<eng::Text>();
        // The names follow the index order of damageEdges. The tests tell the sides apart by these
        // names alone, so a changed order would mislabel them.
        const char* edges[] = {"damageEdgeTop", "damageEdgeRight", "damageEdgeBottom",
                               "damageEdgeLeft"};
        for (int k = 0; k < HitFeedback::edgeCount; ++k) {
            feedback->damageEdges[static_cast<std::size_t>(k)] = world.createObject(edges[k]);
        }
        player = shooter("Player");
        // Gives the components their first run before a test fires anything.
        frames(1);
    }

    HealthManager* enemy(Vec3 at, float health) {
        return addTestEnemy(world, "enemyRobot", at, health);
    }
    // A shot of the game's kind, with its own sound player, flying on `heading` at 60 a second.
    void shoot(Vec3 from, float heading, eng::GameObject* source) {
        // Fired with no velocity and then given its speed below, after the sound player is
        // attached.
        BulletScript* shot = fire(from, heading, Vec3(0.0f), source);
        shot->gameObject().addComponent<eng::SoundPlayer>();
        // The heading turns a forward speed of 60: heading 90 gives +x.
        shot->gameObject().getComponent<eng::RigidBody>()->setVelocity(
            eng::fromEuler({0.0f, heading, 0.0f}) * Vec3(0.0f, 0.0f, 60.0f));
        // Half a second carries the shot up to 30 units. A target 6 away is struck after about 0.1
        // s, so the marker's quarter second has run out by the time this returns.
        seconds(0.5);
    }
    bool shown(const char* name) const {
        // find() passes over hidden objects, so being found means being active.
        const eng::GameObject* o = world.find(name);
        return o != nullptr;
    }
    // Returns the whole list rather than a yes or no, so a test can demand that exactly one edge
    // is lit.
    std::vector<std::string> shownEdges() const {
        std::vector<std::string> out;
        for (const char* n :
             {"damageEdgeTop", "damageEdgeRight", "damageEdgeBottom", "damageEdgeLeft"}) {
            if (shown(n)) {
                out.emplace_back(n);
            }
        }
        return out;
    }

    eng::SoundSystem* sound = nullptr;
    GamePlay* counter = nullptr;
    HitFeedback* feedback = nullptr;
    eng::GameObject* player = nullptr;
};

TEST_F(HitFeedbackTest, TheHitMarkerAndSoundComeOnAHitAndNotOnAMiss) {
    struct Case {
        const char* what;
        const char* targetTag;
        const char* shooterTag;
        bool landed;
    };
    // The marker and the hit sound need both a player's shot and an enemy target. In the other two
    // cases the shot still strikes something, and the impact sound plays instead.
    const Case cases[] = {
        {"the player's shot into an enemy robot", "EnemyRobot", "Player", true},
        {"the player's shot into a wall", "Untagged", "Player", false},
        {"an enemy's shot into an enemy robot", "EnemyRobot", "EnemyRobot", false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A lane of its own for each case, 20 units from the last, keeps earlier targets out of
        // the line of fire.
        x += 20.0f;
        // The counts run on through the cases, so differences are compared.
        const int hits = sound->playCount("hit"), impacts = sound->playCount("impact");
        const int landed = feedback->shotsLanded();
        if (std::string(c.targetTag) == "EnemyRobot") {
            // An enemy has to carry real health to count as hit; the wall is a plain target.
            enemy({x, 0.0f, 6.0f}, 100.0f);
        } else {
            target("wall", c.targetTag, {x, 1.0f, 6.0f});
        }
        shoot({x, 1.3f, 0.0f}, 0.0f, shooter(c.shooterTag));
        EXPECT_EQ(countNamed("shot"), 0) << "the shot struck";
        EXPECT_EQ(sound->playCount("hit") - hits, c.landed ? 1 : 0);
        EXPECT_EQ(sound->playCount("impact") - impacts, c.landed ? 0 : 1);
        EXPECT_EQ(feedback->shotsLanded() - landed, c.landed ? 1 : 0);
        if (c.landed) {
            EXPECT_FALSE(shown("hitMarker")) << "a quarter second is over";
        }
    }
    // The marker itself: shown at once, gone after its quarter second.
    enemy({200.0f, 0.0f, 3.0f}, 100.0f);
    // Fired directly, not through shoot(), whose half second would outlast the marker.
    fire({200.0f, 1.3f, 0.0f}, 0.0f, Vec3(0.0f, 0.0f, 60.0f), player);
    int framesShown = 0;
    // 40 frames are about 0.67 s: the 3 units of flight take about 3 frames and the marker some
    // 15, so its whole life falls inside the loop.
    for (int f = 0; f < 40; ++f) {
        frames(1);
        framesShown += shown("hitMarker") ? 1 : 0;
    }
    EXPECT_NEAR(framesShown, 15, 1) << "0.25 s at 60 frames a second";
}

TEST_F(HitFeedbackTest, AKillRaisesTheNoticeAndTheKillSoundOnce) {
    // A shot takes 10, so 20 health needs two: the first leaves 10 and must raise no notice.
    HealthManager* front = enemy({0.0f, 0.0f, 6.0f}, 20.0f);
    shoot({0.0f, 1.3f, 0.0f}, 0.0f, player);
    EXPECT_FALSE(shown("killNotice"));
    EXPECT_EQ(sound->playCount("kill"), 0);
    shoot({0.0f, 1.3f, 0.0f}, 0.0f, player); // 20 of 20
    ASSERT_TRUE(front->characterDead);
    EXPECT_TRUE(shown("killNotice"));
    EXPECT_EQ(feedback->killNotice->text, "target down 1 / 3");
    EXPECT_EQ(sound->playCount("kill"), 1);
    // More shots at the dead one pass through it; nothing is told again.
    shoot({0.0f, 1.3f, 0.0f}, 0.0f, player);
    seconds(1.0);
    EXPECT_EQ(sound->playCount("kill"), 1);
    EXPECT_EQ(sound->playCount("hit"), 2) << "two shots landed; the third passed";
    EXPECT_EQ(GamePlayShared::targetCount, 1);
    // The kill is now about 1.9 s old, from the rest of its own half second, the third shot's 0.5
    // s and the 1 s above. One more second takes it past the notice's 2 s.
    seconds(1.0);
    EXPECT_FALSE(shown("killNotice")) << "the notice stands for 2 s";
    // Health 10 falls to a single shot, and x = 30 is clear of the first enemy.
    enemy({30.0f, 0.0f, 6.0f}, 10.0f);
    shoot({30.0f, 1.3f, 0.0f}, 0.0f, player);
    EXPECT_EQ(feedback->killNotice->text, "target down 2 / 3");
    EXPECT_EQ(sound->playCount("kill"), 2);
}

// An enemy's shot flies into the player's form from one side of the chase camera's view.
TEST_F(HitFeedbackTest, TheRedEdgeIsOnTheSideTheShotCameFrom) {
    struct Case {
        float viewHeading; // the camera's
        float shotHeading; // the way the shot flies
        const char* edge;
    };
    // The side is the bearing of the shot's origin, shotHeading + 180, less the view's heading.
    // For view -60 and shot 0 that is 240, the same as -120, which is left; for view 200 it is
    // -20, which is top.
    const Case cases[] = {
        {0.0f, 180.0f, "damageEdgeTop"},   // from ahead
        {0.0f, 0.0f, "damageEdgeBottom"},  // from behind
        {0.0f, 90.0f, "damageEdgeLeft"},   // flying to +x: it came from the left
        {0.0f, -90.0f, "damageEdgeRight"}, //
        {90.0f, 0.0f, "damageEdgeRight"},  // facing +x, a shot from -z is on the right
        {90.0f, 270.0f, "damageEdgeTop"},  //
        {-60.0f, 0.0f, "damageEdgeLeft"},  // 120 degrees round to the left
        {200.0f, 0.0f, "damageEdgeTop"},   // 20 degrees left of straight ahead
    };
    eng::GameObject* view = world.find("MainCamera");
    eng::GameObject* form = target("PlayerRobot", "Player", Vec3(0.0f, 1.0f, 0.0f));
    eng::GameObject* enemyGun = shooter("EnemyRobot");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewHeading) + " " + std::to_string(c.shotHeading));
        // The pitch of 10 is there to show that only the heading decides the edge.
        view->transform().setEulerAngles({10.0f, c.viewHeading, 0.0f});
        const int damage = sound->playCount("damage");
        // Starts 4 units back along the flight line, so the shot heads for the form at the origin:
        // heading 90 starts at x = -4 and flies to +x.
        const Vec3 from = eng::fromEuler({0.0f, c.shotHeading, 0.0f}) * Vec3(0.0f, 0.0f, -4.0f);
        BulletScript* shot =
            fire(from + Vec3(0.0f, 1.0f, 0.0f), c.shotHeading, Vec3(0.0f), enemyGun);
        shot->gameObject().getComponent<eng::RigidBody>()->setVelocity(
            eng::fromEuler({0.0f, c.shotHeading, 0.0f}) * Vec3(0.0f, 0.0f, 30.0f));
        // Six frames at 30 a second cover 3 of the 4 units, enough to reach the near side of the
        // form.
        frames(6);
        EXPECT_EQ(shownEdges(), std::vector<std::string>{c.edge});
        EXPECT_EQ(sound->playCount("damage") - damage, 1);
        // Longer than the edge's 0.6 s, so the next case starts with none lit.
        seconds(0.7);
        EXPECT_TRUE(shownEdges().empty()) << "the edge stands for 0.6 s";
    }
    // Eight cases at 5 damage each, 40 in all: lighting an edge does not replace the damage.
    EXPECT_FLOAT_EQ(form->getComponent<DamageLog>()->total(), 5.0f * 8.0f);
}

// An enemy car rams the player's form from its right, seen from behind the form.
TEST_F(HitFeedbackTest, ARamLightsTheEdgeOnTheRammersSide) {
    eng::GameObject* form = target("Player", "Player", Vec3(0.0f));
    eng::GameObject* car = world.createObject("EnemyCar1");
    // Seen from the origin with heading 0, the car at x = 6, z = 1 bears about 80 degrees, well
    // inside the right edge's range.
    car->transform().setPosition({6.0f, 0.0f, 1.0f});
    auto* ram = car->addComponent<DamageHandler>();
    ram->behaviour = BehaviourAction::enemy;
    ram->applyDamage = 7.0f;
    frames(1);
    // The contact is handed over directly, so no collider or physics step is needed for the ram.
    ram->onContact(eng::Contact{form});
    frames(1);
    EXPECT_EQ(shownEdges(), std::vector<std::string>{"damageEdgeRight"});
    EXPECT_EQ(sound->playCount("damage"), 1);
    EXPECT_EQ(feedback->playerHits(), 1);
}

TEST(HitFeedbackEdges, FortyFiveDegreesOffBelongsToTheTopOrBottomEdge) {
    struct Case {
        float bearing;
        HitFeedback::Edge edge;
    };
    // Top takes bearings up to 45 either way and bottom those from 135, with the ties going to
    // them; the sides get what lies between. Bearings beyond half a turn wrap first: 405 - 360 =
    // 45, which is top.
    for (const Case c : {Case{45.0f, HitFeedback::top}, Case{45.5f, HitFeedback::right},
                         Case{-45.0f, HitFeedback::top}, Case{-45.5f, HitFeedback::left},
                         Case{135.0f, HitFeedback::bottom}, Case{134.5f, HitFeedback::right},
                         Case{-135.0f, HitFeedback::bottom}, Case{180.0f, HitFeedback::bottom},
                         Case{405.0f, HitFeedback::top}}) {
        EXPECT_EQ(HitFeedback::edgeFor(c.bearing), c.edge) << c.bearing;
    }
}

} // namespace
