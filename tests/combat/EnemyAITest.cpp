#include "combat/EnemyAI.h"
#include "combat/NavMeshMovement.h"
#include "level/BehaviourAction.h"
#include "level/HealthManager.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "scenes/robot/RobotRig.h"
#include "tests/combat/CombatFixture.h"

#include <string>
#include <vector>

namespace {

using eng::Vec3;

// One enemy robot at the origin facing +Z on a flat floor, on a patrol whose waypoint is where
// it stands (so it never walks away from the distances a case sets), with the robot's clips
// ("shoot" lasts 1.2 s), a muzzle 1.5 units ahead and the game-like shot; and the player's form,
// a bare object tagged "Player" that the cases move about.
class EnemyAITest : public CombatTest {
protected:
    EnemyAITest() {
        auto* navigation = world.addSystem<eng::Navigation>();
        eng::TriangleMesh floor;
        floor.vertices = {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}};
        floor.indices = {0, 3, 2, 0, 2, 1};
        navigation->build(floor);

        enemy = world.createObject("enemyRobots1");
        enemy->setTag("EnemyRobot");
        eng::GameObject* route = world.createObject("MovingPoints");
        world.createObject("Point1", route);
        world.createObject(NavMeshMovement::kMarkerName, enemy);
        agent = enemy->addComponent<eng::NavMeshAgent>();
        patrol = enemy->addComponent<NavMeshMovement>();
        patrol->MovingPoints = route;
        animation = robot_rig::addAnimation(*enemy);
        eng::GameObject* muzzle = world.createObject("bulletSpawn", enemy);
        muzzle->transform().setLocalPosition({0.0f, 1.3f, 1.5f});
        ai = enemy->addComponent<EnemyAI>();
        ai->bulletPrefab = [this, shot = shotTemplate()](eng::World& w) {
            ++shotsMade;
            return shot(w);
        };
        ai->bulletSpawn = muzzle;

        player = world.createObject("PlayerRobot");
        player->setTag("Player");
        player->transform().setPosition({0.0f, 0.0f, 100.0f});
    }

    int shots() const { return shotsMade; }

    // The angle in degrees between the enemy's facing and the way to the player.
    float angleToPlayer() const {
        const Vec3 along = player->transform().position() - enemy->transform().position();
        return eng::angleBetween(enemy->transform().rotation(), eng::lookRotation(along));
    }

    eng::GameObject* enemy = nullptr;
    eng::GameObject* player = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    NavMeshMovement* patrol = nullptr;
    eng::Animation* animation = nullptr;
    EnemyAI* ai = nullptr;
    int shotsMade = 0;
};

enum class Band { patrolling, watching, attacking };

struct BandCase {
    float lookAt, attack;
    Vec3 player;
    bool playerDead;
    Band band;
};

class EnemyAIBandTest : public EnemyAITest, public ::testing::WithParamInterface<BandCase> {};

// Both edges belong to the nearer band; the distance is straight-line, height included; a dead
// player in attack range is watched, not shot at.
TEST_P(EnemyAIBandTest, BandDecidesPatrolClipAndShots) {
    const BandCase& c = GetParam();
    ai->lookAtRange = c.lookAt;
    ai->attackRange = c.attack;
    player->transform().setPosition(c.player);
    HealthManagerShared::playerDead = c.playerDead;
    seconds(0.5);
    const bool patrols = c.band == Band::patrolling;
    EXPECT_EQ(patrol->enabled(), patrols);
    EXPECT_EQ(agent->enabled(), patrols);
    EXPECT_EQ(animation->playingClip(), patrols                    ? "walk"
                                        : c.band == Band::watching ? "idle"
                                                                   : "shoot");
    EXPECT_EQ(shots(), c.band == Band::attacking ? 1 : 0) << "one shot in the first 0.5 s";
    EXPECT_EQ(ai->target.get(), player);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EnemyAIBandTest,
    ::testing::Values(BandCase{20, 7, {0, 0, 20}, false, Band::watching},
                      BandCase{20, 7, {0, 0, 20.01f}, false, Band::patrolling},
                      BandCase{20, 7, {0, 0, 7}, false, Band::attacking},
                      BandCase{20, 7, {0, 0, 7.01f}, false, Band::watching},
                      BandCase{20, 7, {0, 12, 16}, false, Band::watching}, // 16 of the 20 level
                      BandCase{20, 7, {0, 12, 16.01f}, false, Band::patrolling},
                      BandCase{20, 7, {-12, 0, -16}, false, Band::watching}, // behind it
                      BandCase{30, 12, {0, 0, 30}, false, Band::watching},
                      BandCase{30, 12, {0, 0, 30.01f}, false, Band::patrolling},
                      BandCase{30, 12, {0, 0, 12}, false, Band::attacking},
                      BandCase{30, 12, {0, 0, 12.01f}, false, Band::watching},
                      BandCase{5, 2, {0, 0, 5}, false, Band::watching},
                      BandCase{5, 2, {0, 0, 5.01f}, false, Band::patrolling},
                      BandCase{5, 2, {0, 0, 2}, false, Band::attacking},
                      BandCase{5, 2, {0, 0, 2.01f}, false, Band::watching},
                      BandCase{20, 7, {0, 0, 3}, true, Band::watching}));

// The turn is a spherical interpolation with factor 6 × the frame step, so each turn leaves
// (1 − 6·dt) of the angle; an attacking frame turns twice. A dead player is turned to once.
TEST_F(EnemyAITest, TurnsTowardsThePlayerOncePerFrameAndTwiceWhileAttacking) {
    struct Case {
        float distance;
        bool playerDead;
        int turnsPerFrame;
    };
    const float dt = 1.0f / 60.0f;
    for (const Case c : {Case{15, false, 1}, Case{5, false, 2}, Case{5, true, 1}}) {
        HealthManagerShared::playerDead = c.playerDead;
        enemy->transform().setRotation(eng::kIdentity);
        player->transform().setPosition({c.distance, 0.0f, 0.0f}); // 90° to its right
        frames(1);
        float expected = 90.0f;
        for (int k = 0; k < c.turnsPerFrame; ++k) {
            expected *= 1.0f - EnemyAI::kTurnFactor * dt;
        }
        EXPECT_NEAR(angleToPlayer(), expected, 0.05f) << c.distance << " dead " << c.playerDead;
        frames(59);
        EXPECT_LT(angleToPlayer(), 1.0f) << "faces the player within a second";
    }
}

struct CadenceCase {
    float clip;
    double frameStep;
};

class EnemyAICadenceTest : public EnemyAITest, public ::testing::WithParamInterface<CadenceCase> {};

// "shoot" decides the pause between shots; the first shot leaves on the first attacking frame,
// then one whenever the game time has passed the last shot by the pause.
TEST_P(EnemyAICadenceTest, FiresOncePerShootClipLengthFromTheFirstAttackingFrame) {
    const CadenceCase& c = GetParam();
    eng::AnimationClip shoot = *robot_rig::clip("shoot");
    shoot.length = c.clip;
    animation->addClip(std::move(shoot));
    player->transform().setPosition({0.0f, 0.0f, 50.0f});
    frames(1, c.frameStep);
    EXPECT_DOUBLE_EQ(ai->attackRate, c.clip);

    player->transform().setPosition({0.0f, 0.0f, 5.0f});
    std::vector<double> shotTimes;
    int seen = 0;
    for (int frame = 0; frame < 1000 && shotTimes.size() < 5; ++frame) {
        frames(1, c.frameStep);
        if (const int now = shots(); now > seen) {
            EXPECT_EQ(now, seen + 1) << "one shot per frame at most";
            shotTimes.push_back(world.time().time);
            seen = now;
        }
        if (frame == 0) {
            ASSERT_EQ(shotTimes.size(), 1u) << "the first attacking frame fires";
        }
    }
    ASSERT_EQ(shotTimes.size(), 5u);
    for (std::size_t k = 1; k < shotTimes.size(); ++k) {
        const double pause = shotTimes[k] - shotTimes[k - 1];
        EXPECT_GE(pause, c.clip - 1e-6) << "shot " << k;
        EXPECT_LE(pause, c.clip + c.frameStep + 1e-6) << "shot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, EnemyAICadenceTest,
                         ::testing::Values(CadenceCase{1.2f, 1.0 / 60.0}, CadenceCase{1.2f, 0.05},
                                           CadenceCase{0.5f, 1.0 / 60.0},
                                           CadenceCase{3.0f, 1.0 / 30.0}));

TEST_F(EnemyAITest, ShotLeavesTheMuzzleNamingTheEnemy) {
    ai->FireSpeed = 2500.0f;
    player->transform().setPosition({0.0f, 0.0f, 5.0f});
    frames(1);
    eng::GameObject* shot = world.find("shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getComponent<BulletScript>()->fireSource.get(), enemy);
    const eng::GameObject* muzzle = ai->bulletSpawn.get();
    EXPECT_NEAR(eng::distance(shot->transform().position(), muzzle->transform().position()), 0.0f,
                1e-4f);
    const Vec3 velocity = shot->getComponent<eng::RigidBody>()->velocity();
    EXPECT_NEAR(glm::length(velocity), 2500.0f * 0.02f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(velocity), muzzle->transform().forward()), 0.9999f);
    player->transform().setPosition({0.0f, 0.0f, 100.0f});
    seconds(4.9);
    EXPECT_NE(world.find("shot"), nullptr);
    seconds(0.2);
    EXPECT_EQ(world.find("shot"), nullptr) << "gone 5 s after it left";
}

// With the game paused, game time stands still: no turn, no further shot; the cadence goes on
// from where it was once the game resumes.
TEST_F(EnemyAITest, PausedGameFiresNoFurtherShots) {
    player->transform().setPosition({3.0f, 0.0f, 4.0f});
    frames(1);
    ASSERT_EQ(shots(), 1);
    const double next = ai->nextAttack;
    const eng::Quat facing = enemy->transform().rotation();
    world.time().timeScale = 0.0f;
    seconds(10.0);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(ai->nextAttack, next);
    EXPECT_LT(eng::angleBetween(enemy->transform().rotation(), facing), 1e-3f);
    world.time().timeScale = 1.0f;
    seconds(1.3);
    EXPECT_EQ(shots(), 2);
}

// Once the death is registered the enemy neither turns nor shoots nor takes up its patrol
// again, even with the player walking up to it and away.
class EnemyAIDeathTest : public EnemyAITest {
protected:
    void expectStaysStill() {
        const eng::Quat facing = enemy->transform().rotation();
        const int fired = shots();
        for (const Vec3 at : {Vec3(5, 0, 0), Vec3(0, 0, 15), Vec3(0, 0, 50)}) {
            player->transform().setPosition(at);
            seconds(1.5);
            EXPECT_EQ(shots(), fired);
            EXPECT_LT(eng::angleBetween(enemy->transform().rotation(), facing), 1e-3f);
            EXPECT_FALSE(patrol->enabled());
            EXPECT_FALSE(agent->enabled());
        }
    }
};

TEST_F(EnemyAIDeathTest, KilledByItsHealthComponent) {
    auto* health = enemy->addComponent<HealthManager>();
    health->behaviour = BehaviourAction::enemy;
    player->transform().setPosition({0.0f, 0.0f, 15.0f});
    frames(1);
    world.sendMessage(*enemy, "ApplyDamage", 100.0f);
    frames(1);
    EXPECT_FALSE(ai->isAlive);
    EXPECT_FALSE(ai->enabled());
    expectStaysStill();
}

// The flag alone stops it, whether or not the component is still enabled.
TEST_F(EnemyAIDeathTest, FlagClearedWhileStillEnabled) {
    player->transform().setPosition({0.0f, 0.0f, 15.0f});
    frames(1);
    ai->isAlive = false;
    expectStaysStill();
}

// While no form is shown (the transformation's model is up) the enemy has no target and its
// frame is skipped: it neither resumes its patrol nor fires; the next shown form is its target.
TEST_F(EnemyAITest, NoShownFormSkipsTheFrame) {
    player->transform().setPosition({0.0f, 0.0f, 5.0f});
    frames(1);
    ASSERT_EQ(shots(), 1);
    player->setActive(false);
    seconds(3.0);
    EXPECT_EQ(ai->target.get(), nullptr);
    EXPECT_EQ(shots(), 1);
    EXPECT_FALSE(patrol->enabled());
    EXPECT_NE(animation->playingClip(), "walk");

    eng::GameObject* car = world.createObject("Player");
    car->setTag("Player");
    car->transform().setPosition({0.0f, 0.0f, 40.0f});
    frames(1);
    EXPECT_EQ(ai->target.get(), car);
    EXPECT_TRUE(patrol->enabled());
}

// Leaving the look-at band the enemy takes up its patrol where it left it.
TEST_F(EnemyAITest, PatrolResumesAtTheSameWaypoint) {
    eng::GameObject* route = patrol->MovingPoints.get();
    world.createObject("Point2", route)->transform().setPosition({0, 0, -30});
    world.createObject("Point3", route)->transform().setPosition({30, 0, -30});
    seconds(0.5);
    ASSERT_EQ(patrol->pointCount, 1) << "left the first waypoint, where it stood";
    player->transform().setPosition(enemy->transform().position() + Vec3(0, 0, 10));
    seconds(2.0);
    const Vec3 stopped = enemy->transform().position();
    seconds(2.0);
    EXPECT_LT(eng::distance(enemy->transform().position(), stopped), 0.05f) << "no pursuit";
    player->transform().setPosition({0, 0, 100});
    frames(1);
    EXPECT_TRUE(patrol->enabled());
    EXPECT_EQ(patrol->pointCount, 1);
    seconds(3.0);
    EXPECT_LT(enemy->transform().position().z, stopped.z - 3.0f) << "on towards the waypoint";
}

} // namespace
