/*
 * Fires shots at tagged targets in a small test world and checks whom they damage, by how much,
 * and what else a hit sets off. A shot can find its target in two ways: by a probe along the way
 * it faces, or by physics contact. Still shots that face the target test the probe alone, and
 * shots that fly sideways test the contact alone. The world is stepped by frames or seconds
 * between firing and checking, and the damage is read back from the DamageLog on the target.
 */
#include "combat/CarDestruction.h"
#include "level/HealthManager.h"
#include "platform/anim/Animator.h"
#include "player/RobotPlay.h"
#include "scenes/robot/RobotRig.h"
#include "tests/combat/CombatFixture.h"

namespace {

using eng::Vec3;

TEST_F(CombatTest, PlayerDamageFollowsTheLevel) {
    struct Case {
        int level;
        float expected;
    };
    // The cases sit on both sides of each change: 5 and 6, 10 and 11, 15 and 16. Level 16 is back
    // at 4, the same number that is passed to shotTemplate.
    for (const Case c : {Case{3, 4.0f}, Case{5, 4.0f}, Case{6, 6.0f}, Case{10, 6.0f},
                         Case{11, 8.0f}, Case{12, 8.0f}, Case{15, 8.0f}, Case{16, 4.0f}}) {
        // The level is set before the shot is made and has its first frame, so the shot cannot
        // pick up the previous case's level.
        LevelSelectionShared::LevelSelect = c.level;
        eng::GameObject* shot = world.instantiate(shotTemplate(4.0f), {0, 0, 0}, eng::kIdentity);
        frames(1);
        EXPECT_FLOAT_EQ(shot->getComponent<BulletScript>()->palyerDamage, c.expected) << c.level;
        world.destroy(shot);
        frames(1);
    }
}

// A stationary shot one unit in front of a target: the probe finds it in the first frame.
TEST_F(CombatTest, ProbeDamagesByTheTagsOfTargetAndShooter) {
    struct Case {
        const char* shooterTag;
        bool shooterGone; // removed before the shot flies: it then has no tag
        const char* targetTag;
        float damage;
    };
    // The Player takes 5 and an EnemyRobot 10, but nothing from a shooter with the same tag. Once
    // the shooter is gone there is no tag to match, so even its own side is damaged. An untagged
    // target takes 0, though the shot is still used up.
    const Case cases[] = {
        {"EnemyRobot", false, "Player", 5.0f},     {"Player", false, "Player", 0.0f},
        {"Player", true, "Player", 5.0f},          {"Player", false, "EnemyRobot", 10.0f},
        {"EnemyRobot", false, "EnemyRobot", 0.0f}, {"EnemyRobot", true, "EnemyRobot", 10.0f},
        {"Player", false, "Untagged", 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Targets of earlier cases stay in the world, so each case moves 20 units along x to keep
        // them out of the new shot's way.
        x += 20.0f;
        eng::GameObject* source = shooter(c.shooterTag);
        eng::GameObject* hit = target("target", c.targetTag, {x, 1.0f, 2.0f});
        // With the shooter to be removed, the shot starts at z -20, 22 units from the target's
        // centre, so it cannot hit during the frame that the removal takes.
        BulletScript* shot =
            fire({x, 1.0f, c.shooterGone ? -20.0f : 0.5f}, 0.0f, Vec3(0.0f), source);
        if (c.shooterGone) {
            // Named as the shooter, then removed while the shot is still out of reach.
            world.destroy(source);
            frames(1);
            EXPECT_FALSE(shot->fireSource);
            // Only now, with its source empty, is the shot put in reach of the target.
            shot->transform().setPosition({x, 1.0f, 0.5f});
        }
        frames(2);
        EXPECT_FLOAT_EQ(hit->getComponent<DamageLog>()->total(), c.damage)
            << c.shooterTag << (c.shooterGone ? " (gone)" : "") << " -> " << c.targetTag;
        EXPECT_EQ(countNamed("shot"), 0) << "the shot is removed with its hit";
    }
}

TEST_F(CombatTest, ShotOfEitherSideWrecksAnIntactCarOnce) {
    for (const char* side : {"Player", "EnemyRobot"}) {
        eng::GameObject* car = target("car", "EnemyCar", {0.0f, 1.0f, 2.0f}, {2.0f, 1.5f, 1.0f});
        auto* wreck = car->addComponent<CarDestruction>();
        eng::GameObject* source = shooter(side);
        fire({0.0f, 1.0f, 1.0f}, 0.0f, Vec3(0.0f), source);
        frames(2);
        EXPECT_TRUE(wreck->isDestroyed) << side;
        EXPECT_TRUE(car->getComponent<DamageLog>()->amounts.empty())
            << "a car takes no shot damage";
        // The wreck would still stand there for the other side's shot, so it is removed and the
        // next round starts with an intact car.
        world.destroy(car);
        frames(1);
    }
}

TEST_F(CombatTest, ProbeMakesTwoHitEffectsAndContactOne) {
    target("wall", "Untagged", {0.0f, 1.0f, 2.0f});
    fire({0.0f, 1.0f, 1.0f}, 0.0f, Vec3(0.0f));
    frames(1);
    EXPECT_EQ(countNamed("hitEffect"), 2);
    seconds(3.1);
    EXPECT_EQ(countNamed("hitEffect"), 1) << "the one at the hit point goes after 3 s";

    // Flying sideways into a wall its probe does not face: the contact finds it.
    target("side", "Untagged", {20.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 0.5f});
    // Turned by 90 degrees, the shot faces +x while its velocity carries it along +z, so the probe
    // looks past the wall.
    fire({20.0f, 1.0f, 0.0f}, 90.0f, {0.0f, 0.0f, 20.0f});
    seconds(1.0);
    EXPECT_EQ(countNamed("shot"), 0);
    // One effect is still there from the first wall and the contact adds one, which makes two.
    EXPECT_EQ(countNamed("hitEffect"), 2);
}

TEST_F(CombatTest, ProbeAndContactInOneFrameDamageOnce) {
    eng::GameObject* enemy = target("enemy", "EnemyRobot", {0.0f, 1.0f, 3.0f});
    // 100 units a second: the physics step carries it into the enemy and the probe sees it too.
    fire({0.0f, 1.0f, 0.9f}, 0.0f, {0.0f, 0.0f, 100.0f}, shooter("Player"));
    // In a 0.02 s physics step the shot covers 2 units, from z 0.9 to 2.9, which is inside the
    // enemy centred at z 3.
    frames(3);
    // Counts the damage messages and not their sum, so a second message would show whatever its
    // amount.
    EXPECT_EQ(enemy->getComponent<DamageLog>()->amounts.size(), 1u);
}

// Only a probe hit gives the robot its hit reaction and sets the helicopter upright.
TEST_F(CombatTest, HitReactionAndHelicopterResetComeFromTheProbeOnly) {
    auto makeRobot = [&](float x) {
        eng::GameObject* robot = target("PlayerRobot", "Player", {x, 1.0f, 3.0f});
        robot_rig::addAnimator(*robot);
        return robot->addComponent<RobotPlay>();
    };
    auto makeHeli = [&](float x) {
        eng::GameObject* heli = target("RobotHeli", "Player", {x, 1.0f, 3.0f});
        // The test world has no ground, so with gravity on the helicopter would fall out of the
        // shot's path.
        heli->addComponent<eng::RigidBody>()->setUseGravity(false);
        heli->addComponent<HealthManager>();
        return heli;
    };
    eng::GameObject* enemy = shooter("EnemyRobot");
    RobotPlay* probed = makeRobot(0.0f);
    RobotPlay* touched = makeRobot(20.0f);
    eng::GameObject* probedHeli = makeHeli(40.0f);
    eng::GameObject* touchedHeli = makeHeli(60.0f);
    frames(1);
    // The shots at x 0 and 40 stand still facing their targets, so the probe finds them. Those at
    // x 20 and 60 face +x and drift along +z at 20 units a second, so they hit by contact.
    fire({0.0f, 1.0f, 2.0f}, 0.0f, Vec3(0.0f), enemy);
    fire({20.0f, 1.0f, 1.0f}, 90.0f, {0.0f, 0.0f, 20.0f}, enemy);
    fire({40.0f, 1.0f, 2.0f}, 0.0f, Vec3(0.0f), enemy);
    fire({60.0f, 1.0f, 1.0f}, 90.0f, {0.0f, 0.0f, 20.0f}, enemy);
    frames(1);
    EXPECT_TRUE(probed->isHit);
    EXPECT_TRUE(probed->gameObject().getComponent<eng::Animator>()->getBool("isHit"));
    // Being kinematic is the sign that the helicopter was set upright; the one hit by contact must
    // stay non-kinematic.
    EXPECT_TRUE(probedHeli->getComponent<eng::RigidBody>()->isKinematic());
    seconds(0.5);
    EXPECT_FALSE(touched->isHit);
    EXPECT_FALSE(touched->gameObject().getComponent<eng::Animator>()->getBool("isHit"));
    EXPECT_FALSE(touchedHeli->getComponent<eng::RigidBody>()->isKinematic());
    for (eng::GameObject* hit :
         {&probed->gameObject(), &touched->gameObject(), probedHeli, touchedHeli}) {
        EXPECT_EQ(hit->getComponent<DamageLog>()->amounts.size(), 1u) << "both ways damage";
    }
    EXPECT_EQ(countLogged("Hitting Itself"), 2);
}

TEST_F(CombatTest, LogAndDumpNameTheShooterAsItIsCalledUntilItIsGone) {
    eng::GameObject* source = shooter("Player");
    source->setName("PlayerRobot");
    // The shot stands still with no target near it, so it outlives the rename and the removal and
    // its source can still be read at the end.
    BulletScript* shot = fire({0.0f, 1.0f, 0.0f}, 0.0f, Vec3(0.0f), source);
    frames(1);
    EXPECT_EQ(countLogged("Hit Source: PlayerRobot"), 1);
    source->setName("PlayerHeli"); // the line follows a rename
    frames(1);
    EXPECT_EQ(countLogged("Hit Source: PlayerHeli"), 1);
    world.destroy(source);
    frames(2);
    EXPECT_GE(countLogged("Hit Source: "), 1);
    // The shot's reference to a removed shooter reads as empty, so code that uses it has to test
    // it first.
    EXPECT_FALSE(shot->fireSource);
}

} // namespace
