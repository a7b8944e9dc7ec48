// Physics step of a small city (one static mesh of 200 buildings on a ground plate) with 20, 200
// and 2,000 dynamic bodies dropped into it, stepped through our engine layer and by Bullet alone
// with the very same bodies; and 1,000 shot probes (ray casts of 1.3 units) in the same city.
//
// Both worlds start from the same state and run the same fixed number of steps, so they cover the
// same stretch of falling, landing and coming to rest; the ratio between the two times per step
// is the cost of our layer; "mean_y" shows that both ran through the same states (pose sync,
// write-back, contact bookkeeping and callbacks).
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using eng::Vec3;
using eng::physics::toBt;

constexpr int kWarmUpSteps = 25;
constexpr int kMeasuredSteps = 200;
constexpr float kStep = 0.02f;

// A tiny fixed generator: the same numbers on every machine and library.
struct Lcg {
    std::uint32_t state = 12345;
    float next() { // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

eng::TriangleMesh cityMesh() {
    eng::TriangleMesh city;
    city.append(eng::boxTriangles({420, 1, 220}),
                glm::translate(eng::Mat4(1.0f), {200, -0.5f, 100}));
    Lcg rng;
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 10; ++z) {
            const float height = 10.0f + 30.0f * rng.next();
            city.append(eng::boxTriangles({12, height, 12}),
                        glm::translate(eng::Mat4(1.0f),
                                       {x * 20.0f + 10.0f, height * 0.5f, z * 20.0f + 10.0f}));
        }
    }
    return city;
}

struct Drop {
    Vec3 position;
    bool sphere;
};

// Bodies over the streets and roofs, falling from 15 to 45 units.
std::vector<Drop> drops(int count) {
    std::vector<Drop> out;
    Lcg rng{777};
    for (int i = 0; i < count; ++i) {
        out.push_back(
            {{rng.next() * 400.0f, 15.0f + 30.0f * rng.next(), rng.next() * 200.0f}, i % 2 == 1});
    }
    return out;
}

// The city and its bodies as the game would build them.
eng::PhysicsWorld& buildCity(eng::World& world, int bodies) {
    auto& physics = *world.addSystem<eng::PhysicsWorld>();
    eng::World::BuildScope scope(world);
    world.createObject("city")->addComponent<eng::MeshCollider>()->setMesh(cityMesh());
    for (const Drop& d : drops(bodies)) {
        eng::GameObject* o = world.createObject("body");
        o->transform().setPosition(d.position);
        if (d.sphere) {
            o->addComponent<eng::SphereCollider>();
        } else {
            o->addComponent<eng::BoxCollider>();
        }
        o->addComponent<eng::RigidBody>();
    }
    return physics;
}

// Origins and unit directions of the shot probes, from points in the streets.
std::vector<std::pair<Vec3, Vec3>> probes() {
    std::vector<std::pair<Vec3, Vec3>> rays;
    Lcg rng{99};
    for (int i = 0; i < 1000; ++i) {
        const Vec3 origin{rng.next() * 400.0f, 0.5f + 2.0f * rng.next(), rng.next() * 200.0f};
        const float heading = rng.next() * 6.2831853f;
        rays.push_back({origin, glm::normalize(Vec3(std::sin(heading), 0.1f * (rng.next() - 0.5f),
                                                    std::cos(heading)))});
    }
    return rays;
}

// Runs first and steps a throwaway world, so the first measured figure does not pay for a cold
// processor and cold caches.
void WarmUp(benchmark::State& state) {
    for (auto _ : state) {
        eng::World world;
        auto& physics = buildCity(world, 200);
        for (int i = 0; i < 50; ++i) {
            physics.fixedStep(world, kStep);
        }
    }
}
BENCHMARK(WarmUp)->MinTime(0.5)->Unit(benchmark::kMillisecond);

void EngineStep(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    auto& physics = buildCity(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        physics.fixedStep(world, kStep);
    }
    for (auto _ : state) {
        physics.fixedStep(world, kStep);
    }
    // The mean height of the bodies at the end: the same in both worlds when they ran alike.
    double height = 0.0;
    for (eng::GameObject* root : world.roots()) {
        height += root->transform().position().y;
    }
    state.counters["mean_y"] = height / static_cast<double>(state.range(0));
}

// The same world in Bullet alone: the same shapes, masses, damping and sweeps, added in the same
// order, so both simulations run through the same states.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> city;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const eng::TriangleMesh mesh = cityMesh();
        triangles = std::make_unique<btTriangleMesh>(true, false);
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            triangles->addTriangle(toBt(mesh.vertices[mesh.indices[t]]),
                                   toBt(mesh.vertices[mesh.indices[t + 1]]),
                                   toBt(mesh.vertices[mesh.indices[t + 2]]), false);
        }
        city = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        add(0.0f, city.get(), btTransform::getIdentity());
        // Our defaults: no drag, an angular drag of 0.05 per second at 0.02 s steps.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (const Drop& d : drops(count)) {
            btCollisionShape* shape = d.sphere ? static_cast<btCollisionShape*>(&sphere) : &box;
            btRigidBody& b =
                add(1.0f, shape, btTransform(btQuaternion::getIdentity(), toBt(d.position)));
            b.setDamping(0.0f, angularDamping);
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            b.setCcdMotionThreshold(half[half.minAxis()]);
            b.setCcdSweptSphereRadius(half[half.minAxis()] * 0.8f);
        }
    }
    btRigidBody& add(float mass, btCollisionShape* shape, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    ~RawWorld() {
        for (auto& b : bodies) {
            world.removeRigidBody(b.get());
        }
    }
};

void BulletAloneStep(benchmark::State& state) {
    RawWorld raw(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        raw.world.stepSimulation(kStep, 1, kStep);
    }
    for (auto _ : state) {
        raw.world.stepSimulation(kStep, 1, kStep);
    }
    double height = 0.0;
    for (const auto& b : raw.bodies) {
        height += b->getWorldTransform().getOrigin().y();
    }
    state.counters["mean_y"] = height / static_cast<double>(state.range(0));
}

BENCHMARK(EngineStep)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletAloneStep)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

// 1,000 shot probes of 1.3 units in random directions, with 200 bodies resting in the city.
void ShotProbes(benchmark::State& state) {
    eng::World world;
    auto& physics = buildCity(world, 200);
    for (int i = 0; i < 100; ++i) {
        physics.fixedStep(world, kStep);
    }
    const std::vector<std::pair<Vec3, Vec3>> rays = probes();
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            hits += physics.raycast(origin, direction, 1.3f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(ShotProbes)->Unit(benchmark::kMicrosecond);

// The same probes in the same world by Bullet alone.
void BulletAloneShotProbes(benchmark::State& state) {
    RawWorld raw(200);
    for (int i = 0; i < 100; ++i) {
        raw.world.stepSimulation(kStep, 1, kStep);
    }
    const std::vector<std::pair<Vec3, Vec3>> rays = probes();
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            const btVector3 from = toBt(origin);
            const btVector3 to = toBt(origin + direction * 1.3f);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            raw.world.rayTest(from, to, result);
            hits += result.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BulletAloneShotProbes)->Unit(benchmark::kMicrosecond);

} // namespace
