// Frame cost of the object model: one every-frame component per object, shots made and removed
// by the hundred, and named messages.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public eng::Component {
public:
    void update() override { angle += time().deltaTime * 90.0f; }
    float angle = 0.0f;
};

class Receiver : public eng::Component {
public:
    void awake() override {
        receive("ApplyDamage", [this](const eng::MessageArg& a) { health -= a.asFloat(); });
    }
    float health = 100.0f;
};

void FrameWithEveryFrameComponents(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    {
        eng::World::BuildScope scope(world);
        for (int i = 0; i < state.range(0); ++i) {
            world.createObject("robot")->addComponent<Spinner>();
        }
    }
    world.runFrame(1.0 / 60.0);
    for (auto _ : state) {
        world.runFrame(1.0 / 60.0);
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithEveryFrameComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A city of drawn, every-frame objects, and each frame a few hundred shots made (with a drawn
// child, like a shot and its trail) and the previous frame's removed: what a fire fight costs
// the object model.
void ShotsMadeAndRemovedEachFrame(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    auto drawn = [&](const char* name, eng::GameObject* parent) {
        eng::GameObject* o = world.createObject(name, parent);
        o->addComponent<eng::MeshRenderer>();
        o->addComponent<Spinner>();
        return o;
    };
    {
        eng::World::BuildScope scope(world);
        for (int i = 0; i < state.range(0); ++i) {
            drawn("building", nullptr);
        }
    }
    const auto shots = state.range(1);
    std::vector<eng::GameObject*> previous;
    auto fire = [&] {
        for (eng::GameObject* o : previous) {
            world.destroy(o);
        }
        previous.clear();
        eng::World::BuildScope scope(world);
        for (int i = 0; i < shots; ++i) {
            eng::GameObject* shot = drawn("Bullet", nullptr);
            drawn("trail", shot);
            previous.push_back(shot);
        }
    };
    fire();
    world.runFrame(1.0 / 60.0);
    for (auto _ : state) {
        fire();
        world.runFrame(1.0 / 60.0);
    }
    state.counters["ns_per_shot"] = benchmark::Counter(
        static_cast<double>(shots),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ShotsMadeAndRemovedEachFrame)
    ->Args({1000, 300})
    ->Args({10000, 300})
    ->Unit(benchmark::kMicrosecond);

void NamedMessage(benchmark::State& state) {
    eng::World world;
    eng::GameObject* enemy = world.createObject("EnemyRobot");
    enemy->addComponent<Spinner>();
    enemy->addComponent<Receiver>();
    world.flushCreation();
    for (auto _ : state) {
        world.sendMessage(*enemy, "ApplyDamage", 0.001f);
    }
}
BENCHMARK(NamedMessage);

} // namespace
