/*
 * Places a player form and enemies in a small physics world and checks which enemy the aim assist
 * picks, where its aim point lies and what a volley then does. The parameterised test fires real
 * shots and judges them by the enemy's health and the player's heading, while the other tests
 * query the assist without firing. form() has to run before heading() or a shot, since it sets the
 * weapon pointer they use.
 */
#include "player/AimAssist.h"
#include "level/HealthManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/RobotPlay.h"
#include "scenes/robot/RobotRig.h"
#include "tests/combat/CombatFixture.h"

#include <cmath>

namespace {

using eng::Vec3;

// A player form at the origin facing +Z with its weapon (one muzzle 2 units ahead at chest
// height) and its aim assist, and enemy robots like the level's: a capsule with health.
class AimAssistTest : public CombatTest {
protected:
    AimAssist* form(RobotPlay::FormKind kind, bool assistOn) {
        eng::GameObject* o =
            world.createObject(kind == RobotPlay::FormKind::robot ? "PlayerRobot" : "PlayerBike");
        o->setTag("Player");
        if (kind == RobotPlay::FormKind::robot) {
            robot_rig::addAnimator(*o);
        }
        weapon = o->addComponent<RobotPlay>();
        weapon->playerForm = kind;
        weapon->bulletPrefab = shotTemplate();
        weapon->FireSpeed = 5000; // 100 units a second, 500 units in a shot's life
        eng::GameObject* muzzle = world.createObject("muzzle", o);
        // A child of the player, so the muzzle swings round with the robot when the assist turns
        // it.
        muzzle->transform().setLocalPosition({0.0f, 1.3f, 2.0f});
        weapon->bulletSpawnPoints.emplace_back(muzzle);
        auto* assist = o->addComponent<AimAssist>();
        assist->assistOn = assistOn;
        return assist;
    }
    // An enemy `distance` from the origin, `degrees` to the right of +Z.
    HealthManager* enemy(const std::string& name, float degrees, float distance) {
        eng::GameObject* o = world.createObject(name);
        o->setTag("EnemyRobot");
        // Measured from +Z towards +X: 10 degrees at distance 12 gives x = 2.08 and z = 11.82. A
        // shot straight along +Z therefore passes well clear of the 0.5 radius body.
        const float a = glm::radians(degrees);
        o->transform().setPosition({distance * std::sin(a), 0.0f, distance * std::cos(a)});
        auto* body = o->addComponent<eng::CapsuleCollider>();
        body->setHeight(2.2f);
        body->setRadius(0.5f);
        // Half the height, so the capsule stands on the ground at y = 0.
        body->setCenter({0.0f, 1.1f, 0.0f});
        auto* health = o->addComponent<HealthManager>();
        health->behaviour = BehaviourAction::enemy;
        return health;
    }
    float heading() const { return weapon->transform().eulerAngles().y; }

    RobotPlay* weapon = nullptr;
};

// One volley at an enemy 12 units away: the assist turns the robot (or bends a vehicle's shot)
// onto an enemy within its cone and in plain sight, and does nothing else.
struct VolleyCase {
    const char* what;
    RobotPlay::FormKind kind;
    bool assistOn;
    float degrees;
    bool wall;
    bool hit;
    // The player's yaw in degrees after the volley. It equals the enemy's bearing when a robot
    // locks on, but stays 0 for a vehicle even on a hit, because there the shot bends and not the
    // body.
    float headingAfter;
};

class AimAssistVolley : public AimAssistTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(AimAssistVolley, TurnsOntoAnEnemyTenDegreesOffAndHitsItOnlyWhenOnInSightAndInTheCone) {
    const VolleyCase& c = GetParam();
    AimAssist* assist = form(c.kind, c.assistOn);
    HealthManager* target = enemy("enemyRobots1", c.degrees, 12.0f);
    if (c.wall) {
        eng::GameObject* wall = world.createObject("wall");
        const float a = glm::radians(c.degrees);
        // Halfway to the enemy and turned to its bearing, so the wall's broad side crosses the
        // line of fire. Its centre at 1.5 with a height of 3 puts its foot on the ground.
        wall->transform().setPosition({6.0f * std::sin(a), 1.5f, 6.0f * std::cos(a)});
        wall->transform().setEulerAngles({0.0f, c.degrees, 0.0f});
        wall->addComponent<eng::BoxCollider>()->setSize({1.0f, 3.0f, 0.3f});
    }
    frames(1);
    // Read before firing, while the player still faces +Z. The cases use 10 and 20 degrees, so the
    // 12 here only tells those two apart and does not test the cone's exact edge.
    EXPECT_EQ(assist->aimPoint().locked, c.assistOn && c.degrees < 12.0f && !c.wall);
    weapon->FireAction();
    // At 100 units a second a shot needs far less than this to cover the 12 units.
    seconds(1.0);
    EXPECT_EQ(target->currentHealth < 100.0f, c.hit) << target->currentHealth;
    EXPECT_NEAR(heading(), c.headingAfter, 0.5f);
}

using Kind = RobotPlay::FormKind;
// The last argument names each case after its text, which must be unique and made of letters,
// digits or underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimAssistVolley,
    ::testing::Values(VolleyCase{"RobotOn", Kind::robot, true, 10.0f, false, true, 10.0f},
                      VolleyCase{"RobotOff", Kind::robot, false, 10.0f, false, false, 0.0f},
                      VolleyCase{"RobotOutsideTheCone", Kind::robot, true, 20.0f, false, false,
                                 0.0f},
                      VolleyCase{"RobotBehindAWall", Kind::robot, true, 10.0f, true, false, 0.0f},
                      VolleyCase{"VehicleOn", Kind::vehicle, true, 10.0f, false, true, 0.0f},
                      VolleyCase{"VehicleOff", Kind::vehicle, false, 10.0f, false, false, 0.0f}),
    [](const ::testing::TestParamInfo<VolleyCase>& c) { return std::string(c.param.what); });

TEST_F(AimAssistTest, PicksTheLivingEnemyNearestItsAimWithinTheGunsRange) {
    AimAssist* assist = form(RobotPlay::FormKind::robot, true);
    // The angle from the aim outranks distance: 3 degrees off at 30 units beats 8 degrees off at
    // 10. The enemy at 520 units is dead ahead and would win on angle, but lies past the range of
    // 500.
    HealthManager* nearAim = enemy("nearAim", 3.0f, 30.0f);
    enemy("fartherOff", -8.0f, 10.0f); // closer, but further from the aim
    enemy("beyondRange", 0.0f, 520.0f);
    frames(1);
    ASSERT_NE(assist->findTarget(), nullptr);
    EXPECT_EQ(assist->findTarget()->name(), "nearAim");
    nearAim->currentHealth = 0.0f;
    EXPECT_EQ(assist->findTarget()->name(), "fartherOff") << "a dying enemy is no target";
    // With the nearer two ruled out, only the enemy at 520 units is left, so finding nothing shows
    // that the range is respected.
    world.find("fartherOff")->setActive(false);
    EXPECT_EQ(assist->findTarget(), nullptr) << "out of the gun's 500 units";
    EXPECT_FLOAT_EQ(assist->range(), 500.0f);
}

TEST_F(AimAssistTest, TheAimPointIsTheFirstWallAlongTheMuzzleWithoutATarget) {
    AimAssist* assist = form(RobotPlay::FormKind::robot, true);
    eng::GameObject* wall = world.createObject("wall");
    wall->transform().setPosition({0.0f, 1.5f, 20.0f});
    wall->addComponent<eng::BoxCollider>()->setSize({10.0f, 3.0f, 1.0f});
    frames(1);
    const AimAssist::AimPoint at = assist->aimPoint();
    EXPECT_FALSE(at.locked);
    // The wall is centred at z = 20 and 1 deep, so its near face is at 19.5.
    EXPECT_NEAR(at.point.z, 19.5f, 1e-3f);
    EXPECT_NEAR(at.point.x, 0.0f, 1e-3f);

    // However many shots fly along the muzzle's line, the wall behind them is the point.
    for (int k = 0; k < 12; ++k) {
        eng::GameObject* shot = world.createObject("shot");
        shot->setTag("Bullet");
        // Twelve shots, one unit apart, from 3 to 14 units ahead of the aim origin, all on the
        // line the assist looks along.
        shot->transform().setPosition(assist->aimOrigin() + eng::Vec3(0.0f, 0.0f, 3.0f + k));
        shot->addComponent<eng::SphereCollider>()->setRadius(0.2f);
    }
    frames(1);
    const AimAssist::AimPoint past = assist->aimPoint();
    EXPECT_FALSE(past.locked);
    EXPECT_NEAR(past.point.z, 19.5f, 1e-3f);
}

} // namespace
