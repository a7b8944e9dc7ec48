/*
 * Plays the game's combat effects in small simulated scenes and checks what becomes visible:
 * impact sparks, a wrecked car's fire and explosion, and a robot's damage smoke. Each test sets up
 * its objects, steps the world by frames or seconds, then finds effect objects by name and looks
 * at their live particles. The names in the effect templates, such as "shockRing" or "damageFire",
 * are therefore part of what is checked. Later checks build on the time earlier steps have used
 * up, so moving or resizing a step shifts what they see.
 */
#include "scenes/combat/CombatLooks.h"

#include "combat/CarDestruction.h"
#include "level/DamageSmoke.h"
#include "level/HealthManager.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/combat/CombatFixture.h"
#include "tests/level/EnemyFixture.h"

namespace {

using eng::Vec3;

// The game's own effect templates on small combat scenes: what a script sees in the dump.
class CombatLooksTest : public CombatTest {
protected:
    // Shown objects of that name that are not on their way out.
    std::vector<eng::GameObject*> shown(const std::string& name) const {
        // The list is a snapshot of the hierarchy at the time of the call, so callers ask again
        // after stepping frames.
        std::vector<eng::GameObject*> found;
        for (eng::GameObject* o : world.hierarchy()) {
            if (o->name() == name && o->activeInHierarchy() && !o->isBeingRemoved()) {
                found.push_back(o);
            }
        }
        return found;
    }
    static int particles(const eng::GameObject* o) {
        // A null object or one without an emitter counts as zero particles, so a missing part
        // fails the check instead of crashing the test.
        const auto* e = o ? o->getComponent<eng::ParticleEmitter>() : nullptr;
        return e ? static_cast<int>(e->particles().size()) : 0;
    }
};

// A shot's hit effect looks the part of what it struck, at both of a probe hit's effects, and
// goes once faded.
TEST_F(CombatLooksTest, AHitShowsTheLookOfWhatItStruck) {
    struct Case {
        const char* tag;
        const char* look;
    };
    const char* const looks[] = {"robotSparks", "carSparks", "groundDust"};
    for (const Case c : {Case{"EnemyRobot", "robotSparks"}, Case{"Player", "robotSparks"},
                         Case{"EnemyCar", "carSparks"}, Case{"Untagged", "groundDust"}}) {
        SCOPED_TRACE(c.tag);
        eng::GameObject* struck = target("struck", c.tag, {0.0f, 1.0f, 2.0f});
        // The shot starts at z = 1, level with the target at z = 2. Its effect template is set
        // before any frame runs, so it is in place when the bullet strikes.
        BulletScript* shot = fire({0.0f, 1.0f, 1.0f}, 0.0f, Vec3(0.0f), shooter("nobody"));
        shot->hitExplosionPrefab = combat_looks::hitSparks();
        frames(1);
        ASSERT_EQ(shown("hitSparks").size(), 2u);
        // All three looks are checked for each tag: the expected one must be shown under both
        // effects and the other two under neither. The comparison goes through std::string because
        // two char pointers would compare addresses, not text.
        for (const char* look : looks) {
            const auto parts = shown(look);
            EXPECT_EQ(parts.size(), look == std::string(c.look) ? 2u : 0u) << look;
            for (const eng::GameObject* part : parts) {
                EXPECT_GT(particles(part), 0) << look;
            }
        }
        seconds(1.5);
        EXPECT_TRUE(shown("hitSparks").empty()) << "removed once faded";
        // Each case reuses the same names and the same spot, so the old target and shooter are
        // removed, and a frame run, before the next shot.
        world.destroy(struck);
        world.destroy(world.find("shooternobody"));
        frames(1);
    }
}

// A wrecked car burns at once; 3 s later it explodes with a shock ring along the ground and
// debris thrown up that falls back.
TEST_F(CombatLooksTest, AWreckedCarBurnsThenExplodesWithAShockRingAndDebris) {
    eng::GameObject* car = nullptr;
    {
        // The scope closes before the first frame, so the car has its body, its CarDestruction and
        // both effect templates by the time the world steps.
        eng::World::BuildScope scope(world);
        target("ground", "Untagged", {10.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        car = target("EnemyCar1", "EnemyCar", {10.0f, 0.55f, 0.0f}, {1.8f, 1.0f, 4.0f});
        auto* body = car->addComponent<eng::RigidBody>();
        body->setMass(10.0f); // the game's enemy car
        body->setKinematic(true);
        auto* wreck = car->addComponent<CarDestruction>();
        wreck->Fire = combat_looks::carFire();
        wreck->Explosion = combat_looks::carExplosion();
    }
    frames(1);
    // The wreck is started directly, without a shot, so the delay measured below runs from this
    // call.
    car->getComponent<CarDestruction>()->Destroy(*shooter("Player"));
    frames(10);
    ASSERT_EQ(shown("Fire").size(), 1u);
    EXPECT_GT(particles(shown("Fire").front()), 0);
    EXPECT_TRUE(shown("Explosion").empty());

    // Starts at 10 because that many frames have already run since Destroy. At 60 frames a second,
    // 3 s is 180 frames; the loop gives up at 240, so a missing explosion fails the assertion
    // below instead of hanging the test.
    int waited = 10;
    while (shown("Explosion").empty() && waited < 60 * 4) {
        frames(1);
        ++waited;
    }
    EXPECT_NEAR(waited / 60.0, CarDestruction::kExplosionAfter, 0.05);
    ASSERT_EQ(shown("Explosion").size(), 1u);
    const eng::GameObject* ring = shown("shockRing").front();
    const eng::GameObject* debris = shown("debris").front();
    // Taken as the explosion appears, so the ring is measured from where it burst even if the
    // wreck moves afterwards.
    const Vec3 centre = car->transform().position();
    frames(10);
    ASSERT_GT(particles(ring), 0);
    ASSERT_GT(particles(debris), 0);
    const auto* ringEmitter = ring->getComponent<eng::ParticleEmitter>();
    for (const eng::Particle& p : ringEmitter->particles()) {
        const Vec3 off = ringEmitter->look(p).position - centre;
        // Height is dropped so that only distance along the ground counts: an offset of (1.2, 0.4,
        // 1.2) gives about 1.7 and passes.
        EXPECT_GT(glm::length(Vec3(off.x, 0.0f, off.z)), 1.5f) << "out from the car";
        EXPECT_LT(std::abs(off.y - 0.3f), 0.5f) << "along the ground";
    }
    seconds(0.8);
    // One descending piece is enough, but some debris must still be alive by now: with no
    // particles left the count stays at zero and the check fails.
    float falling = 0.0f;
    const auto* debrisEmitter = debris->getComponent<eng::ParticleEmitter>();
    for (const eng::Particle& p : debrisEmitter->particles()) {
        falling += debrisEmitter->look(p).velocity.y < 0.0f ? 1.0f : 0.0f;
    }
    EXPECT_GT(falling, 0.0f) << "what was thrown up comes down";
    EXPECT_EQ(shown("Fire").size(), 1u) << "the wreck burns on until it is removed";
}

// A robot smokes as its health drops, thicker the less is left, catches fire when little is
// left, and smoulders without fire once dead.
TEST_F(CombatLooksTest, ADamagedRobotSmokesMoreAsHealthDropsAndBurnsNearTheEnd) {
    HealthManager* health = nullptr;
    {
        eng::World::BuildScope scope(world);
        health = addTestEnemy(world, "enemyRobots1", {0.0f, 0.0f, 10.0f}, 100.0f);
        combat_looks::addDamageSmoke(world, health->gameObject(), 2.4f);
    }
    frames(1);
    // Both are looked up as children and not through shown(), because at full health they must
    // exist but be hidden.
    const auto* smoke = world.find("enemyRobots1")->findChild("damageSmoke");
    const auto* fire = world.find("enemyRobots1")->findChild("damageFire");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(fire, nullptr);
    struct Case {
        float health;
        bool smokes, burns;
    };
    // Starting from zero makes the first smoking case, 59, need a rate above zero. After that each
    // case must beat the one before, so the list has to stay in order of falling health. The pairs
    // 61/59 and 26/24 sit on either side of the points where smoke and fire begin.
    float lastRate = 0.0f;
    for (const Case c :
         {Case{100.0f, false, false}, Case{61.0f, false, false}, Case{59.0f, true, false},
          Case{40.0f, true, false}, Case{26.0f, true, false}, Case{24.0f, true, true},
          Case{5.0f, true, true}}) {
        SCOPED_TRACE(c.health);
        health->currentHealth = c.health;
        frames(1);
        EXPECT_EQ(smoke->activeInHierarchy(), c.smokes);
        EXPECT_EQ(fire->activeInHierarchy(), c.burns);
        const float rate = smoke->getComponent<eng::ParticleEmitter>()->settings.rate;
        if (c.smokes) {
            EXPECT_GT(rate, lastRate) << "thicker as health drops";
            lastRate = rate;
        }
    }
    // Only the health is set here; characterDead has to follow from it within the two frames.
    health->currentHealth = 0.0f;
    frames(2);
    ASSERT_TRUE(health->characterDead);
    EXPECT_TRUE(smoke->activeInHierarchy()) << "a dead robot smoulders";
    EXPECT_FALSE(fire->activeInHierarchy());
}

} // namespace
