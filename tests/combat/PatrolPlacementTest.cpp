/*
 * Checks that loading a level moves the patrol routes onto the spawn point chosen by the level
 * number, squares them to the street grid and sets the movers at the start of their route. A test
 * calls build, which stores the level and loads a one-scene table, and then reads the positions
 * through the pointers that buildScene filled in. No frame is stepped in between, so the placement
 * has to be finished when the load returns.
 */
#include "combat/PatrolPlacement.h"
#include "combat/NavMeshMovement.h"
#include "core/SharedState.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "tests/platform/WorldFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Five spawn points 10 units apart with headings off the street grid, one patrol route of two
// waypoints under the routes' group, and a mover on that route.
class PatrolPlacementTest : public WorldTest {
protected:
    // Each heading goes to the nearest quarter turn: 44 falls just short of 45 and becomes 0,
    // while 269 becomes 270.
    static constexpr float kHeadings[5] = {0.0f, 44.0f, 100.0f, 181.0f, 269.0f};

    void build(int levelSelect) {
        // The level must be stored before the load, because the placement happens during it.
        LevelSelectionShared::LevelSelect = levelSelect;
        world.setSceneTable({{"levels", [this](eng::World& w) { buildScene(w); }}});
        world.loadSceneNow(0);
    }
    // This fixture does not derive from CombatTest, so it resets the shared state itself; the
    // selected level would otherwise outlive the test.
    ~PatrolPlacementTest() override { shared_state::resetAll(); }

    void buildScene(eng::World& w) {
        std::vector<eng::ObjectRef> spawns;
        for (int i = 0; i < 5; ++i) {
            eng::GameObject* spawn = w.createObject("PlayerSpawnPoints" + std::to_string(i + 1));
            spawn->transform().setPosition({10.0f * float(i), 0.0f, -3.0f});
            spawn->transform().setEulerAngles({0.0f, kHeadings[i], 0.0f});
            spawns.emplace_back(spawn);
        }
        // The group starts at the origin, and moving or turning it carries the waypoints along as
        // its descendants.
        routes = w.createObject("PatrolRoutes");
        eng::GameObject* route = w.createObject("route", routes);
        w.createObject("point1", route)->transform().setLocalPosition({0.0f, 0.0f, 5.0f});
        w.createObject("point2", route)->transform().setLocalPosition({5.0f, 0.0f, 5.0f});
        mover = w.createObject("enemyRobots1");
        mover->addComponent<NavMeshMovement>()->MovingPoints = route;
        auto* placement = w.createObject("MainCamera")->addComponent<PatrolPlacement>();
        placement->spawnPoints = spawns;
        placement->routes = routes;
        placement->movers.emplace_back(mover);
        // Every build assigns these pointers afresh, so objects fetched before another build must
        // not be used after it.
        first = route->child(0);
        second = route->child(1);
    }

    eng::GameObject* routes = nullptr;
    eng::GameObject* mover = nullptr;
    eng::GameObject* first = nullptr;
    eng::GameObject* second = nullptr;
};

TEST_F(PatrolPlacementTest, RoutesMoveOntoTheLevelsSpawnPointSnappedToTheStreetGrid) {
    struct Case {
        int level;
        int spawn; // -1: the routes stay where the scene built them
        float heading;
    };
    // Levels 1, 7, 13, 19 and 20 pick the five spawn points in turn; 0, 21 and -5 match none and
    // leave the routes at the origin with heading 0.
    const Case cases[] = {
        {1, 0, 0.0f},    {7, 1, 0.0f},  {13, 2, 90.0f}, {19, 3, 180.0f},
        {20, 4, 270.0f}, {0, -1, 0.0f}, {21, -1, 0.0f}, {-5, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        build(c.level);
        const eng::Vec3 at = routes->transform().position();
        const eng::Vec3 expected =
            c.spawn < 0 ? eng::Vec3(0.0f) : eng::Vec3(10.0f * float(c.spawn), 0.0f, -3.0f);
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        // Adding 360 before the remainder maps a negative angle to its positive equal, so -90
        // compares as 270.
        const float heading = std::fmod(routes->transform().eulerAngles().y + 360.0f, 360.0f);
        EXPECT_NEAR(heading, c.heading, 1e-3f);
    }
}

TEST_F(PatrolPlacementTest, EveryMoverStartsOnItsFirstWaypointFacingTheSecond) {
    // Level 13 puts the routes at (20, 0, -3) turned by 90 degrees. The waypoints then lie at (25,
    // 0, -3) and (25, 0, -8), so the mover must face -Z. Placed before the routes moved, it would
    // stand at (0, 0, 5).
    build(13);
    const eng::Vec3 from = first->transform().position();
    const eng::Vec3 to = second->transform().position();
    const eng::Vec3 at = mover->transform().position();
    EXPECT_NEAR(at.x, from.x, 1e-4f);
    EXPECT_NEAR(at.z, from.z, 1e-4f);
    const eng::Vec3 facing = mover->transform().forward();
    const eng::Vec3 way = glm::normalize(to - from);
    EXPECT_NEAR(facing.x, way.x, 1e-4f);
    EXPECT_NEAR(facing.z, way.z, 1e-4f);
}

} // namespace
