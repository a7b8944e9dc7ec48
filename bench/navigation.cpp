// Navigation costs: the mesh build of a small city (from scratch and from its cache file) and
// the crowd update with 5, 50 and 500 agents walking across it.
#include "platform/nav/Navigation.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <unistd.h>

namespace {

// A 240 x 240 ground with 200 buildings (20 x 10, 8 x 8 footprints 12 apart, 10 to 30 high).
eng::TriangleMesh smallCity() {
    eng::TriangleMesh city;
    city.vertices = {{-120, 0, -120}, {120, 0, -120}, {120, 0, 120}, {-120, 0, 120}};
    // Both triangles are wound so that their normals point up (+y).
    city.indices = {0, 3, 2, 0, 2, 1};
    for (int i = 0; i < 200; ++i) {
        // The column is i % 20 and the row i / 20, so i = 21 lands at x = -102, z = -48. The last
        // column is centred at x = 114 and its footprint ends at 118, inside the ground's edge at
        // 120.
        const float x = -114.0f + 12.0f * float(i % 20);
        const float z = -60.0f + 12.0f * float(i / 20);
        // 7 divides 21, so the heights cycle through 10, 17 and 24.
        const float h = 10.0f + float((i * 7) % 21);
        city.append(eng::boxTriangles({8, h, 8}),
                    glm::translate(eng::Mat4(1.0f), eng::Vec3(x, h * 0.5f, z)));
    }
    return city;
}

eng::NavSettings citySettings() {
    eng::NavSettings s;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    return s;
}

void NavMeshBuildSmallCity(benchmark::State& state) {
    eng::Log::setEcho(false);
    const eng::TriangleMesh city = smallCity();
    for (auto _ : state) {
        // A new object with no cache directory in each iteration, so every pass pays for the full
        // build.
        eng::Navigation navigation;
        benchmark::DoNotOptimize(navigation.build(city, citySettings()));
    }
}
BENCHMARK(NavMeshBuildSmallCity)->Unit(benchmark::kMillisecond);

void NavMeshLoadSmallCityFromCache(benchmark::State& state) {
    eng::Log::setEcho(false);
    const eng::TriangleMesh city = smallCity();
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-bench-nav-" + std::to_string(getpid()));
    {
        // An untimed build fills the cache directory, and the scope ends this object before the
        // timed loads begin.
        eng::Navigation first(dir);
        first.build(city, citySettings());
    }
    for (auto _ : state) {
        eng::Navigation navigation(dir);
        benchmark::DoNotOptimize(navigation.build(city, citySettings()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(NavMeshLoadSmallCityFromCache)->Unit(benchmark::kMillisecond);

// One frame of a world whose only work is its agents walking between random points.
void CrowdUpdate(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    auto* navigation = world.addSystem<eng::Navigation>();
    // The mesh has to exist before randomPoint() is asked for start positions and destinations
    // below.
    navigation->build(smallCity(), citySettings());
    std::vector<eng::NavMeshAgent*> agents;
    {
        eng::World::BuildScope scope(world);
        for (int i = 0; i < state.range(0); ++i) {
            eng::GameObject* o = world.createObject("agent");
            o->transform().setPosition(*navigation->randomPoint());
            agents.push_back(o->addComponent<eng::NavMeshAgent>());
        }
    }
    auto retarget = [&] {
        for (eng::NavMeshAgent* a : agents) {
            // Agents still on their way keep their path; only those without one get a new
            // destination.
            if (!a->hasPath()) {
                a->setDestination(*navigation->randomPoint());
            }
        }
    };
    retarget();
    // Half a simulated second outside the timing, so the first path requests are not measured as
    // part of a frame.
    for (int i = 0; i < 30; ++i) {
        world.runFrame(1.0 / 60.0);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 120 frames, two simulated seconds, idle agents are sent off again; this cost stays
        // inside the timing.
        if (++frame % 120 == 0) {
            retarget();
        }
        world.runFrame(1.0 / 60.0);
    }
    // The inverted rate is time / (iterations * agents): a 500 microsecond frame with 50 agents
    // reports 10 microseconds per agent.
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(CrowdUpdate)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
