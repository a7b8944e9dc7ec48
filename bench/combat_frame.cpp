// The level in combat, headless with the game's full engine: five enemy robots and four enemy
// cars on patrol and the player's robot firing its best gun without pause (about 50 shots in
// the air). `CombatFrame` is what one frame costs (target: at most 0.4 ms);
// `CombatPhysicsAndNavigationOnly` steps the same world with Bullet and Detour alone, the floor
// under any frame, so the two together give the ratio (target: at most 1.5).
#include "bench/LevelWorld.h"
#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "player/RobotPlay.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerVolley = 18; // three shots every 0.3 s, each in the air up to 5 s

struct CombatWorld {
    CombatWorld() {
        progress::write(world.store(), progress::TankSelected, 4); // read when the level loads
        world.loadSceneNow(world.sceneIndex(campaign::scene::kLevel));
        world.runFrame(kFrame);
        world.find("btn_Play")->getComponent<eng::Button>()->press();
        eng::GameObject* robot = world.find("PlayerRobot");
        // Along the street and a little up, where the shots fly far before a wall stops them
        // and pass over the cars, which go on driving.
        robot->transform().setEulerAngles({-12.0f, 0.0f, 0.0f});
        // At the side of the street, out of the way of the cars on its middle.
        robot->transform().setPosition(robot->transform().position() +
                                       eng::Vec3(5.0f, 0.0f, 12.0f));
        weapon = robot->getComponent<RobotPlay>();
        for (int k = 0; k < 6 * 60; ++k) {
            frame();
        }
    }
    void frame() {
        if (++frames % kFramesPerVolley == 0) {
            weapon->DoFire();
        }
        world.runFrame(kFrame);
    }
    int shotsInTheAir() const {
        return static_cast<int>(world.findObjectsWithTag("Bullet").size());
    }

    LevelWorld level{5}; // five enemies
    eng::World& world = level.world;
    RobotPlay* weapon = nullptr;
    long frames = 0;
};

void CombatFrame(benchmark::State& state) {
    CombatWorld level;
    double shots = 0.0;
    int samples = 0;
    for (auto _ : state) {
        level.frame();
        if (level.frames % 30 == 0) { // counting walks every object: not part of a frame
            state.PauseTiming();
            shots += level.shotsInTheAir();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["shots"] = samples ? shots / samples : 0.0;
    state.counters["cars"] = double(level.world.findObjectsWithTag("EnemyCar").size());
}
BENCHMARK(CombatFrame)->Unit(benchmark::kMicrosecond);

// The same world, stepped as a frame steps it but by the physics and navigation alone: a
// physics step whenever a frame owes one (five frames in six at 60 a second) and the crowd.
void CombatPhysicsAndNavigationOnly(benchmark::State& state) {
    CombatWorld level;
    eng::World& world = level.world;
    eng::PhysicsWorld& physics = eng::PhysicsWorld::of(world);
    eng::Navigation* navigation = world.system<eng::Navigation>();
    double owed = 0.0;
    for (auto _ : state) {
        owed += kFrame;
        while (owed >= 0.02) {
            owed -= 0.02;
            physics.fixedStep(world, 0.02f);
        }
        navigation->afterUpdate(world, static_cast<float>(kFrame));
    }
    state.counters["shots"] = double(level.shotsInTheAir());
}
BENCHMARK(CombatPhysicsAndNavigationOnly)->Unit(benchmark::kMicrosecond);

} // namespace
