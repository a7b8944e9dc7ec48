/*
 * Checks path finding on a navigation mesh and the agents that walk on it, mostly against one
 * small floor split by a wall. A typical test builds the mesh, places an agent, gives it a
 * destination and then runs frames, since the agent moves only as the world's frames advance. The
 * mesh has to be built first: without one a destination is refused. The cache tests instead make
 * Navigation objects outside the world, which share nothing but a folder, so whatever one leaves
 * on disk is what the next one finds. Where log lines are counted, the log is cleared beforehand
 * so that earlier messages do not count.
 */
#include "tests/platform/WorldFixture.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <unistd.h>

using namespace eng;

namespace {

// A 20 x 20 floor with a wall across its middle (x from -6 to 6, z from -0.5 to 0.5, 2 high):
// an agent south of the wall reaches the north only around one of its ends.
TriangleMesh floorWithWall() {
    TriangleMesh mesh;
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Winding decides which side is up: for 0, 3, 2 the edges (0, 0, 20) and (20, 0, 20) have the
    // cross product (0, 400, 0), which points along +y.
    mesh.indices = {0, 3, 2, 0, 2, 1}; // facing up
    // The box is 2 high and is raised by half of that, so it stands on the floor from y 0 to 2 and
    // does not sink halfway through it.
    mesh.append(boxTriangles({12, 2, 1}), glm::translate(Mat4(1.0f), Vec3(0, 1, 0)));
    return mesh;
}

// Tests the bare wall without the agent's radius and ignores height. The comparisons are strict,
// so a point exactly on a face counts as outside.
bool insideWall(Vec3 p) {
    return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f;
}

class NavigationTest : public WorldTest {
protected:
    // Navigation joins the world as a system, so running the world's frames runs it too. The
    // fixture keeps only the pointer it gets back and never deletes it.
    NavigationTest() { navigation = world.addSystem<Navigation>(); }

    NavMeshAgent* makeAgent(Vec3 at, const std::string& name = "Walker") {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }

    // Runs frames until the agent is within `within` of `target` or `seconds` pass; returns
    // whether it got there, and checks every frame that it never walks through the wall.
    bool walkUntil(NavMeshAgent& agent, Vec3 target, float seconds, float within = 0.3f) {
        // A second is counted as 60 frames, so a limit of 15 gives up after 900. A frame runs
        // before the first check, so even an agent that starts at its target takes one step.
        for (int i = 0; i < int(seconds * 60); ++i) {
            frames(1);
            const Vec3 p = agent.transform().position();
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
            // returning bool cannot do.
            EXPECT_FALSE(insideWall(p)) << "frame " << i << " at " << p.x << ", " << p.z;
            // Height is dropped from both points, so only the distance across the floor decides
            // arrival.
            if (distance(Vec3(p.x, 0, p.z), Vec3(target.x, 0, target.z)) < within) {
                return true;
            }
        }
        return false;
    }

    Navigation* navigation = nullptr;
};

} // namespace

TEST_F(NavigationTest, PathGoesAroundTheObstacle) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    const std::vector<Vec3> path = navigation->findPath({0, 0, -5}, {0, 0, 5});
    // A straight path is just its two ends; a third point means at least one corner was put in.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](Vec3 c) { return std::abs(c.x) > 6.0f; }));
    EXPECT_NEAR(path.back().z, 5.0f, 0.05f);

    const auto onMesh = navigation->sampleNearest({3, 1.5f, -4});
    ASSERT_TRUE(onMesh.has_value());
    EXPECT_NEAR(onMesh->y, 0.0f, 1e-4f) << "snapped down onto the floor";
    // The floor ends at 10, so this point is 40 past its edge on both axes and there is nothing
    // near enough to snap to.
    EXPECT_FALSE(navigation->sampleNearest({50, 0, 50}).has_value());
    for (int i = 0; i < 20; ++i) {
        const auto p = navigation->randomPoint();
        ASSERT_TRUE(p.has_value());
        EXPECT_LE(std::abs(p->x), 10.0f);
        EXPECT_LE(std::abs(p->z), 10.0f);
    }
}

TEST_F(NavigationTest, AgentWalksAroundTheWallStopsAndResumes) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    ASSERT_TRUE(agent->setDestination(goal));
    frames(30);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 10.0f) << "the way round is longer than 10";
    EXPECT_GT(glm::length(agent->velocity()), 1.0f);
    // Facing its motion.
    EXPECT_GT(glm::dot(agent->transform().forward(), glm::normalize(agent->velocity())), 0.7f);

    agent->stop();
    EXPECT_TRUE(agent->isStopped());
    frames(60); // slows to a halt well within a second
    const Vec3 halted = agent->transform().position();
    frames(30);
    EXPECT_LT(distance(agent->transform().position(), halted), 0.01f);
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";

    agent->resume();
    EXPECT_FALSE(agent->isStopped());
    EXPECT_TRUE(walkUntil(*agent, goal, 15.0f, 0.1f));
    // walkUntil returns as soon as the agent is within 0.1, when it may still be moving; the extra
    // second lets it settle before the path and the velocity are checked.
    frames(60);
    EXPECT_FALSE(agent->hasPath()) << "arrived";
    EXPECT_LT(agent->remainingDistance(), 0.1f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST_F(NavigationTest, DisabledAgentKeepsItsPlaceAndGoesOnWhenEnabled) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({-8, 0, -8});
    const Vec3 goal{8, 0, -8};
    ASSERT_TRUE(agent->setDestination(goal));
    frames(40);
    agent->setEnabled(false);
    const Vec3 held = agent->transform().position();
    // Shows the agent was already under way when disabled. Otherwise the equality below would also
    // hold for one that never moved.
    EXPECT_GT(held.x, -7.5f);
    frames(60);
    EXPECT_EQ(agent->transform().position(), held);
    // A disabled agent is not counted, though its component still exists.
    EXPECT_EQ(navigation->agentCount(), 0u);
    agent->setEnabled(true);
    // No new destination is given: the one set before disabling has to survive.
    EXPECT_TRUE(walkUntil(*agent, goal, 10.0f));
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkShortOfTheGoal) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({-8, 0, -8});
    agent->stoppingDistance = 3.0f;
    ASSERT_TRUE(agent->setDestination({8, 0, -8}));
    frames(600);
    const float left = distance(agent->transform().position(), Vec3(8, 0, -8));
    // The start is 16 away, so both bounds need a real walk. They let the agent end up to 1.5
    // inside the stopping distance, or 0.1 outside it.
    EXPECT_GT(left, 1.5f);
    EXPECT_LT(left, 3.1f);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavigationTest, AgentMovedByHandWalksOnFromThere) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->setDestination({8, 0, 8}));
    frames(10);
    // Puts the agent on the other side of the wall in one jump. The next frame must start from
    // this place and not pull it back to where it had walked.
    agent->transform().setPosition({8, 0, 4});
    frames(1);
    EXPECT_LT(distance(agent->transform().position(), Vec3(8, 0, 4)), 0.2f);
    EXPECT_TRUE(walkUntil(*agent, {8, 0, 8}, 4.0f));
}

TEST_F(NavigationTest, DestinationOffTheMeshIsLoggedAndTheAgentStandsStill) {
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({-8, 0, -8}, "Lost");
    EXPECT_FALSE(agent->setDestination({40, 0, 40}));
    EXPECT_TRUE(logged("NavMeshAgent \"Lost\": destination (40.00, 0.00, 40.00) is off the "
                       "navigation mesh"));
    frames(60);
    const Vec3 p = agent->transform().position();
    EXPECT_LT(distance(Vec3(p.x, 0, p.z), Vec3(-8, 0, -8)), 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "standing on the floor";
    EXPECT_FALSE(agent->hasPath());

    // Asked every frame, it says so once until it gets a destination it can reach.
    eng::Log::clearLines();
    for (int i = 0; i < 5; ++i) {
        agent->setDestination({40, 0, 40});
        frames(1);
    }
    // The refusal above was logged before the log was cleared, so these five repeats must add
    // nothing.
    EXPECT_TRUE(eng::Log::lines().empty());
    // A destination that can be reached arms the warning again, so the next refusal logs exactly
    // one line.
    EXPECT_TRUE(agent->setDestination({-8, 0, -6}));
    EXPECT_FALSE(agent->setDestination({40, 0, 40}));
    EXPECT_EQ(eng::Log::lines().size(), 1u);
}

TEST_F(NavigationTest, MeshThatCannotBeBuiltIsLoggedAndAgentsStandStill) {
    struct Case {
        const char* what;
        TriangleMesh mesh;
        const char* reason;
    };
    TriangleMesh wall; // vertical only: nothing to walk on
    wall.vertices = {{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    TriangleMesh broken = floorWithWall();
    // Three indices keep the list in whole triangles, so the bad index 999 is the only thing wrong
    // with it.
    broken.indices.push_back(999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    // 65536 tiles along each side: their count overflows 32 bits to nothing.
    TriangleMesh vast;
    // 65536 x 65536 is 2^32, which reads as 0 in 32 bits and would slip under a limit of 16384
    // tiles. The mesh must be refused all the same.
    vast.vertices = {{0, 0, 0}, {838850, 0, 0}, {838850, 0, 838850}, {0, 0, 838850}};
    vast.indices = {0, 3, 2, 0, 2, 1};
    const Case cases[] = {{"empty", {}, "no walkable triangles"},
                          {"vertical", wall, "no walkable surface"},
                          {"bad index", broken, "a triangle index is out of range"},
                          {"vast", vast, "the area needs more than 16384 tiles"}};
    for (const Case& c : cases) {
        // All cases go through the same Navigation, so the log is emptied each time; a reason left
        // by the case before cannot pass for this one's.
        eng::Log::clearLines();
        EXPECT_FALSE(navigation->build(c.mesh)) << c.what;
        EXPECT_FALSE(navigation->hasMesh()) << c.what;
        EXPECT_TRUE(logged(std::string("navigation mesh cannot be built: ") + c.reason))
            << c.what << ": " << (eng::Log::lines().empty() ? "" : eng::Log::lines().back());
    }
    NavMeshAgent* agent = makeAgent({1, 0, 1});
    EXPECT_FALSE(agent->setDestination({2, 0, 2}));
    frames(30);
    EXPECT_EQ(agent->transform().position(), Vec3(1, 0, 1));
}

TEST_F(NavigationTest, MeshIsCachedByGeometryAndADamagedCacheIsRebuilt) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kolvaran-nav-cache-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so the first build cannot
    // find a cache.
    std::filesystem::remove_all(dir);
    const TriangleMesh geometry = floorWithWall();
    Navigation first(dir);
    ASSERT_TRUE(first.build(geometry));
    EXPECT_FALSE(first.loadedFromCache());
    // The empty settings are the defaults, the same that build() uses when given geometry alone,
    // so this names the file just written.
    const auto file = first.cacheFile(geometry, {});
    ASSERT_TRUE(std::filesystem::exists(file));

    Navigation second(dir);
    ASSERT_TRUE(second.build(geometry));
    EXPECT_TRUE(second.loadedFromCache());
    // The points are compared exactly: a mesh read from the cache must give the very path the
    // built one gives.
    EXPECT_EQ(second.findPath({0, 0, -5}, {0, 0, 5}), first.findPath({0, 0, -5}, {0, 0, 5}));

    NavSettings wider;
    wider.agentRadius = 1.0f;
    EXPECT_NE(first.cacheFile(geometry, wider), file) << "settings are part of the key";

    { // flip a byte in the middle of the tile data
        // The inner block closes the stream, so the changed byte is in the file before the third
        // Navigation opens it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
        f.put('\x5a');
    }
    Navigation third(dir);
    ASSERT_TRUE(third.build(geometry));
    EXPECT_FALSE(third.loadedFromCache());
    EXPECT_TRUE(logged("is unusable"));
    EXPECT_EQ(third.findPath({0, 0, -5}, {0, 0, 5}), first.findPath({0, 0, -5}, {0, 0, 5}));
    std::filesystem::remove_all(dir);
}

TEST_F(NavigationTest, ACacheThatLiesIsRebuilt) {
    // Someone rewrote the first tile and its checksum with it: the checksum holds, but the tile's
    // counts, indices or coordinates no longer fit its data or its place, or the file goes on
    // after its last tile.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kolvaran-nav-lies-" + std::to_string(::getpid()));
    const TriangleMesh geometry = floorWithWall();
    // The first tile's data follows the file header and its record (reference and size). In the
    // tile's header: x at 8, the vertex count at 28, the link count at 32, the bounds at 72 and
    // 84; the vertices follow at 100.
    constexpr std::streamoff kSize = 4 + 4 + 8 + 28 + 4 + 8;
    constexpr std::streamoff kData = kSize + 4;
    constexpr std::streamoff kVerts = kData + 100;
    auto readInt = [](std::fstream& f, std::streamoff at) {
        std::int32_t v = 0;
        // A file stream has one position for reading and writing, and needs a seek when it turns
        // from one to the other. Both helpers seek first, so they can be called in any order.
        f.seekg(at);
        f.read(reinterpret_cast<char*>(&v), sizeof v);
        return v;
    };
    // The argument's type sets how many bytes are overwritten, so the callers spell it out: 1.0e6f
    // replaces one 4-byte coordinate, while a plain 1.0e6 would be a double and spoil the next one
    // too.
    auto write = [](std::fstream& f, std::streamoff at, auto v) {
        f.seekp(at);
        f.write(reinterpret_cast<const char*>(&v), sizeof v);
    };
    const std::string counts = "a tile's counts or indices do not fit its data";
    const std::string coordinates = "a tile's coordinates are not finite or lie outside its place";
    // One way to falsify the file: `tell` edits it in place, and `reason` is what the log must
    // then give for refusing it.
    struct Lie {
        const char* what;
        std::function<void(std::fstream&)> tell;
        std::string reason;
    };
    const std::vector<Lie> lies = {
        {"many more links than the tile holds",
         [&](std::fstream& f) { write(f, kData + 32, std::int32_t{1 << 24}); }, counts},
        {"more vertices than the tile holds",
         [&](std::fstream& f) { write(f, kData + 28, readInt(f, kData + 28) + 1000); }, counts},
        {"a polygon corner past the vertices",
         [&](std::fstream& f) {
             // Steps over the vertices, 12 bytes each, and over the first 4 bytes of what follows
             // them. With 10 vertices that is kVerts + 124.
             write(f, kVerts + 12 * readInt(f, kData + 28) + 4, std::int32_t{0xfff0});
         },
         counts},
        {"a vertex that is not a number", [&](std::fstream& f) { write(f, kVerts, std::nanf("")); },
         coordinates},
        {"an infinite vertex", [&](std::fstream& f) { write(f, kVerts + 4, HUGE_VALF); },
         coordinates},
        {"a vertex far outside the built area",
         [&](std::fstream& f) { write(f, kVerts + 8, 1.0e6f); }, coordinates},
        {"tile bounds away from the tile's place",
         [&](std::fstream& f) {
             // Widens the bounds on one axis at both ends. The vertices are left alone and still
             // lie between them, so only comparing the bounds with the tile's place shows the lie.
             write(f, kData + 72, -5000.0f);
             write(f, kData + 84, 5000.0f);
         },
         coordinates},
        {"a tile past the end of the grid",
         [&](std::fstream& f) { write(f, kData + 8, std::int32_t{0x7fffffff}); }, coordinates},
        {"bytes after the last tile",
         [&](std::fstream& f) {
             // The tile and its checksum stay as they were; only the file's length gives this one
             // away.
             f.seekp(0, std::ios::end);
             f.write("more", 4);
         },
         "bytes follow the last tile"},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.what);
        // Every lie starts from an empty folder, so `first` has to write a whole new file and the
        // edits of the lie before are gone.
        std::filesystem::remove_all(dir);
        Navigation first(dir);
        ASSERT_TRUE(first.build(geometry));
        const auto file = first.cacheFile(geometry, {});
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            const std::int32_t size = readInt(f, kSize);
            // The lie comes before the data is read back, so the checksum below is taken over the
            // falsified bytes. In the other order the old checksum would no longer match, and the
            // file would be refused for that and not for its contents.
            lie.tell(f);
            std::vector<unsigned char> data(static_cast<std::size_t>(size));
            f.seekg(kData);
            f.read(reinterpret_cast<char*>(data.data()), size);
            std::uint64_t checksum = 14695981039346656037ull; // FNV-1a, as the cache writes it
            for (unsigned char b : data) {
                checksum = (checksum ^ b) * 1099511628211ull;
            }
            // The checksum sits right behind the data: for a tile of 1000 bytes, at 1060 to 1067.
            write(f, kData + size, checksum);
        }
        Log::clearLines();
        Navigation second(dir);
        ASSERT_TRUE(second.build(geometry));
        EXPECT_FALSE(second.loadedFromCache());
        EXPECT_TRUE(logged("is unusable (" + lie.reason + "); building the mesh again"));
        EXPECT_EQ(Log::lines().size(), 1u);
        EXPECT_EQ(second.findPath({0, 0, -5}, {0, 0, 5}), first.findPath({0, 0, -5}, {0, 0, 5}));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(NavigationTest, LongFramesDoNotPushAgentsIntoEachOtherAndPauseHoldsThem) {
    // Twelve fast agents, shoulder to shoulder, all heading for one point.
    ASSERT_TRUE(navigation->build(floorWithWall()));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        const std::string name(1, char('A' + i));
        // Places them at x -6, -4.9 and so on up to 6.1. At radius 0.5 that leaves a gap of 0.1
        // between neighbours, so none overlap at the start.
        agents.push_back(makeAgent({-6.0f + 1.1f * float(i), 0, -8}, name));
        agents.back()->speed = 6.0f;
        agents.back()->acceleration = 30.0f;
        agents.back()->setDestination({0, 0, -3});
    }
    // With time scaled to 0 the frames still run but no game time passes. The position is compared
    // exactly, so even a slight drift fails.
    world.time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(agents[0]->transform().position(), Vec3(-6, 0, -8)) << "paused";
    world.time().timeScale = 1.0f;
    float closest = 1e9f;
    for (int f = 0; f < 80; ++f) {
        frames(1, 0.1); // the longest frame the clock allows
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vec3 p = agents[i]->transform().position();
            EXPECT_FALSE(insideWall(p));
            // Stopping at j < i visits each pair once and never measures an agent against itself.
            for (std::size_t j = 0; j < i; ++j) {
                closest = std::min(closest, distance(p, agents[j]->transform().position()));
            }
        }
    }
    // Radius 0.5 each: 1 apart is touching. One crowd step per 0.1 s frame lets them sink to
    // about 0.8.
    EXPECT_GT(closest, 0.9f);
    for (NavMeshAgent* a : agents) {
        // Twelve agents cannot all stand on one point, so near it is enough.
        EXPECT_LT(distance(a->transform().position(), Vec3(0, 0, -3)), 3.0f);
    }
}

TEST_F(NavigationTest, SameFramesGiveTheSameWalk) {
    // Each run makes a world of its own, so nothing carries over from one to the other and the
    // frame lengths are the only input.
    auto run = [](std::vector<double> steps) {
        World w;
        auto* nav = w.addSystem<Navigation>();
        nav->build(floorWithWall());
        GameObject* o = w.createObject("Walker");
        o->transform().setPosition({0, 0, -5});
        auto* agent = o->addComponent<NavMeshAgent>();
        agent->setDestination({0, 0, 5});
        std::vector<Vec3> track;
        for (double dt : steps) {
            w.runFrame(dt);
            track.push_back(o->transform().position());
        }
        return track;
    };
    std::vector<double> steps;
    for (int i = 0; i < 200; ++i) {
        // Every third frame is twice as long, so the walk has to repeat under uneven frames too.
        // Positions are compared exactly, frame by frame.
        steps.push_back(i % 3 == 0 ? 1.0 / 30.0 : 1.0 / 60.0);
    }
    EXPECT_EQ(run(steps), run(steps));
}

TEST_F(NavigationTest, DestinationNudgedEveryFrameKeepsItsWay) {
    // A patrol's marker drifts a little every frame; the agent must still get there.
    ASSERT_TRUE(navigation->build(floorWithWall()));
    NavMeshAgent* agent = makeAgent({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    bool arrived = false;
    for (int i = 0; i < 15 * 60 && !arrived; ++i) {
        // Runs 0, 0.05 up to 0.30 and then jumps back to 0. At the most the marker is about 0.42
        // from the goal, within the 0.5 that counts as arrived.
        const float wobble = 0.05f * float(i % 7);
        ASSERT_TRUE(agent->setDestination(goal + Vec3(wobble, 0, -wobble)));
        frames(1);
        const Vec3 p = agent->transform().position();
        ASSERT_FALSE(insideWall(p)) << "frame " << i;
        arrived = distance(Vec3(p.x, 0, p.z), goal) < 0.5f;
    }
    EXPECT_TRUE(arrived);
}

TEST_F(NavigationTest, SceneChangeDropsTheMeshAndTheNextSceneBuildsItsOwn) {
    world.setSceneTable({{"yard",
                          [](World& w) {
                              w.system<Navigation>()->build(floorWithWall());
                              GameObject* o = w.createObject("Walker");
                              o->transform().setPosition({-8, 0, -8});
                              o->addComponent<NavMeshAgent>()->setDestination({8, 0, -8});
                          }},
                         {"empty", [](World&) {}}});
    // The second round loads the first scene again after its mesh was dropped, and must find one
    // agent there, not two.
    for (int round = 0; round < 2; ++round) {
        world.loadSceneNow(0);
        frames(120);
        GameObject* walker = world.find("Walker");
        ASSERT_NE(walker, nullptr);
        EXPECT_GT(walker->transform().position().x, -4.0f) << "round " << round;
        EXPECT_EQ(navigation->agentCount(), 1u);
        world.loadSceneNow(1);
        // Checked before any frame runs: the mesh and the agents go with the scene change itself.
        EXPECT_FALSE(navigation->hasMesh());
        EXPECT_EQ(navigation->agentCount(), 0u);
        frames(2);
    }
}

TEST_F(NavigationTest, AgentKeepsItsFeetOnTheGroundUpAndDownAStep) {
    TriangleMesh mesh = floorWithWall();
    // A step 0.3 high, reaching from x -2 to 2 and z -8 to -4, so the straight way along z -6
    // leads over it.
    mesh.append(boxTriangles({4, 0.3f, 4}), glm::translate(Mat4(1.0f), Vec3(0, 0.15f, -6)));
    ASSERT_TRUE(navigation->build(mesh));
    NavMeshAgent* agent = makeAgent({-8, 0, -6});
    ASSERT_TRUE(agent->setDestination({8, 0, -6}));
    bool onStep = false;
    for (int i = 0; i < 10 * 60; ++i) {
        frames(1);
        const Vec3 p = agent->transform().position();
        // Heights are checked only well on the step or well off it. Between 1 and 3 from the
        // middle the agent may be on its way up or down, so nothing is asked there.
        if (std::abs(p.x) < 1.0f) {
            EXPECT_NEAR(p.y, 0.3f, 1e-3f) << "on the step, x " << p.x;
            onStep = true;
        } else if (std::abs(p.x) > 3.0f) {
            EXPECT_NEAR(p.y, 0.0f, 1e-3f) << "on the floor, x " << p.x;
        }
    }
    // Without this, an agent that walked around the step, or never got that far, would pass the
    // height checks.
    EXPECT_TRUE(onStep);
    EXPECT_GT(agent->transform().position().x, 7.5f);
}
