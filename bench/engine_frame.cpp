// Frame cost of the object model: one every-frame component per object, and named messages.
#include "platform/Log.h"
#include "platform/World.h"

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
