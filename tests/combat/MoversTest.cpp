/*
 * Exercises three kinds of movement: agents patrolling a navigation floor, a walker that follows
 * waypoints without an agent, and props that spin in place. The fixture builds the floor first,
 * then the helpers make a route as a parent with ordered children and hand it to a patrol. The
 * tests step frames and watch the waypoint index, positions, log lines and shared flags.
 * NavMeshMovement::canMove and GameSetupShared::isLevelFinish are shared values, so one mover's
 * action shows beyond that mover.
 */
#include "combat/MoveTowards.h"
#include "combat/NavMeshMovement.h"
#include "combat/ObjectRotation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "tests/combat/CombatFixture.h"

#include <string>

namespace {

using eng::Vec3;

// Patrols on a flat 80 x 80 floor, and walkers and spinners in the open.
class MoversTest : public CombatTest {
protected:
    MoversTest() {
        auto* navigation = world.addSystem<eng::Navigation>();
        eng::TriangleMesh floor;
        floor.vertices = {{-40, 0, -40}, {40, 0, -40}, {40, 0, 40}, {-40, 0, 40}};
        // Two triangles cover the square, both wound so that the cross product of their edges
        // points up along +Y.
        floor.indices = {0, 3, 2, 0, 2, 1};
        navigation->build(floor);
    }

    // Waypoints as the children of one object, in order.
    eng::GameObject* points(const std::string& name, std::initializer_list<Vec3> at) {
        eng::GameObject* parent = world.createObject(name);
        int k = 0;
        // The parent stays at the origin, so world and local positions agree, and the order of
        // creation is the order in which the waypoints are visited.
        for (Vec3 p : at) {
            world.createObject(name + std::to_string(++k), parent)->transform().setPosition(p);
        }
        return parent;
    }

    NavMeshMovement* patrol(const std::string& name, Vec3 at, eng::GameObject* route) {
        eng::GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        // The marker child and the agent are in place before the mover is added, and the route is
        // assigned before any frame runs.
        world.createObject(NavMeshMovement::kMarkerName, o);
        o->addComponent<eng::NavMeshAgent>()->speed = 6.0f;
        auto* mover = o->addComponent<NavMeshMovement>();
        mover->MovingPoints = route;
        return mover;
    }
};

TEST_F(MoversTest, PatrolSwitchesWithinFiveUnitsAndLoopsBack) {
    NavMeshMovement* mover =
        patrol("enemy", {0, 0, 0}, points("route", {{0, 0, 20}, {20, 0, 20}, {20, 0, 0}}));
    std::vector<int> visited;
    float distanceAtSwitch = 0.0f;
    int last = -1;
    // Five entries need about 64 units of walking, some 11 s at speed 6, so the 30 s limit only
    // ends the loop when the patrol gets stuck.
    for (int frame = 0; frame < 60 * 30 && visited.size() < 5; ++frame) {
        frames(1);
        if (mover->pointCount != last) {
            visited.push_back(mover->pointCount);
            if (last >= 0) {
                // Only the largest distance is kept, so the upper bound of 5 holds for every
                // switch. A frame at speed 6 covers 0.1 units, which puts a prompt switch at about
                // 4.9. The first entry is skipped because no waypoint has been left yet.
                distanceAtSwitch = std::max(distanceAtSwitch, mover->distance); // to the one left
            }
            last = mover->pointCount;
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}))
        << "after the last it heads for the first";
    EXPECT_LT(distanceAtSwitch, 5.0f);
    EXPECT_GT(distanceAtSwitch, 4.0f) << "it switches as soon as it is within 5 units";
}

// `canMove` is one value for every patrol: pausing one freezes the destination updates of all,
// and their agents go on to the destinations they already had.
TEST_F(MoversTest, PausingOnePatrolFreezesEveryPatrolsDestinations) {
    NavMeshMovement* a = patrol("a", {-10, 0, 0}, points("routeA", {{-10, 0, 30}, {-30, 0, 30}}));
    NavMeshMovement* b = patrol("b", {10, 0, 0}, points("routeB", {{10, 0, 30}, {30, 0, 30}}));
    // The agents need to have been given their destinations before b's is read and the pause
    // begins.
    frames(2);
    const auto* bAgent = b->gameObject().getComponent<eng::NavMeshAgent>();
    const Vec3 heading = bAgent->destination();
    a->PauseMovement();
    EXPECT_FALSE(NavMeshMovement::canMove);
    EXPECT_TRUE(a->gameObject().getComponent<eng::NavMeshAgent>()->isStopped());
    // Taken after the pause, so the 5 units checked below are walked while canMove is false; at
    // speed 6, 2 s allow for about 12.
    const Vec3 bFrom = b->transform().position();
    seconds(2.0);
    EXPECT_EQ(bAgent->destination(), heading);
    EXPECT_GT(eng::distance(b->transform().position(), bFrom), 5.0f) << "b walks on";
    // The pause came from a, yet b can lift it, because both work on the same flag.
    b->ResumeMovement();
    EXPECT_TRUE(NavMeshMovement::canMove);
}

TEST_F(MoversTest, PatrolKeepsItsWaypointWhileSwitchedOff) {
    NavMeshMovement* mover =
        patrol("enemy", {0, 0, 0}, points("route", {{0, 0, 6}, {0, 0, 30}, {20, 0, 30}}));
    // The first waypoint is 6 units away, so one unit of walking brings it within 5 and the index
    // moves to 1. The next is 24 units further on, too far to reach in this time.
    seconds(1.5);
    ASSERT_EQ(mover->pointCount, 1);
    mover->setEnabled(false);
    mover->gameObject().getComponent<eng::NavMeshAgent>()->setEnabled(false);
    seconds(1.0);
    mover->setEnabled(true);
    mover->gameObject().getComponent<eng::NavMeshAgent>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(mover->pointCount, 1);
}

TEST_F(MoversTest, WalkerPassesFourWaypointsInOrderAndCompletesTheLevel) {
    eng::GameObject* walker = world.createObject("walker");
    auto* walk = walker->addComponent<MoveTowards>();
    // The legs measure 4, 3, 4 and about 2.2 units, so the walker's default speed must cover some
    // 13.2 units within the 4 s.
    walk->MovingPoints = points("route", {{0, 0, 4}, {3, 0, 4}, {3, 0, 0}, {1, 0, 1}});
    walk->isMove = true;
    seconds(4.0);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(countLogged("Point Count" + std::to_string(k)), 1) << k;
    }
    EXPECT_EQ(countLogged("Array length4"), 1);
    EXPECT_EQ(countLogged("Reached"), 1);
    EXPECT_TRUE(GameSetupShared::isLevelFinish);
    EXPECT_FALSE(walk->isMove);
    EXPECT_EQ(walk->pointCount, 0);
    EXPECT_EQ(walker->transform().position(), Vec3(1, 0, 1)) << "stands on the last waypoint";
}

TEST_F(MoversTest, WalkerThatMayNotMoveNeverFinishes) {
    eng::GameObject* walker = world.createObject("walker");
    auto* walk = walker->addComponent<MoveTowards>();
    // The single waypoint is 4 units away, which the pace required by the test above covers in
    // under 1.3 s, so 3 s of standing still is down to isMove not being set.
    walk->targertArray = {points("route", {{0, 0, 4}, {3, 0, 4}})->child(0)};
    seconds(3.0);
    EXPECT_EQ(walker->transform().position(), Vec3(0.0f));
    EXPECT_FALSE(GameSetupShared::isLevelFinish);
}

TEST_F(MoversTest, SpinnerTurnsAboutItsOwnAxesAtItsRate) {
    struct Case {
        bool x, y, z;
        Vec3 turnPerSecond; // own-axis Euler turn after one second at 90
    };
    // A tilted start makes the prop's own axes differ from the world's, so a turn about world axes
    // would miss the expected rotation.
    const Vec3 tilt{20.0f, 0.0f, 30.0f};
    for (const Case c :
         {Case{false, true, false, {0, 90, 0}}, Case{true, false, false, {-90, 0, 0}},
          Case{false, false, true, {0, 0, 90}}}) {
        eng::GameObject* prop = world.createObject("prop");
        prop->transform().setEulerAngles(tilt);
        auto* spin = prop->addComponent<ObjectRotation>();
        spin->speed = 90.0f;
        spin->x = c.x;
        spin->y = c.y;
        spin->z = c.z;
        frames(60);
        // Multiplying the turn on the right applies it in the prop's own axes; 60 frames at 90
        // degrees per second make a quarter turn, negative for x.
        const eng::Quat expected = eng::fromEuler(tilt) * eng::fromEuler(c.turnPerSecond);
        EXPECT_LT(eng::angleBetween(prop->transform().rotation(), expected), 0.5f)
            << c.x << c.y << c.z;
        spin->canMove = false;
        const eng::Quat held = prop->transform().rotation();
        frames(10);
        EXPECT_EQ(prop->transform().rotation(), held);
        world.destroy(prop);
    }
}

} // namespace
