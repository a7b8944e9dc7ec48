// Animation costs: robots of parts stepping their animator (a blended movement state) or their
// legacy player (cross-fading between clips), per frame.
#include "platform/anim/Animation.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "scenes/robot/RobotRig.h"

#include <benchmark/benchmark.h>

namespace {

// Builds the robots and sets the blend before the timed loop, so only whole world frames are
// measured, with animation as the one system added here.
void AnimatorRobots(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    world.addSystem<eng::AnimationSystem>();
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        eng::GameObject* robot = world.createObject("robot");
        robot_rig::buildParts(world, *robot);
        animators.push_back(robot_rig::addAnimator(*robot));
    }
    // Untimed, so that work done only in a first frame stays out of the figures.
    world.runFrame(1.0 / 60.0);
    for (eng::Animator* a : animators) {
        a->setFloat("vertical", 1.0f); // halfway: two clips blended
    }
    for (auto _ : state) {
        world.runFrame(1.0 / 60.0);
    }
    // Gives the time per robot and frame: 100 robots over 1000 frames in 0.5 s are 200000 robot
    // frames a second, inverted to 5 µs each.
    state.counters["per_robot"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(AnimatorRobots)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond);

// Unlike the animator's benchmark, the calls that drive the players are inside the timed loop, so
// the figure includes the cost of asking for a fade as well as the frame.
void LegacyPlayerRobots(benchmark::State& state) {
    eng::Log::setEcho(false);
    eng::World world;
    world.addSystem<eng::AnimationSystem>();
    std::vector<eng::Animation*> players;
    for (int i = 0; i < state.range(0); ++i) {
        eng::GameObject* robot = world.createObject("robot");
        robot_rig::buildParts(world, *robot);
        players.push_back(robot_rig::addAnimation(*robot));
    }
    world.runFrame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // What an enemy does every frame: a cross-fade between walking and standing.
        const char* clip = (++frame / 30) % 2 ? "walk" : "idle";
        // Integer division holds a clip for 30 frames: 1 to 29 ask for idle, 30 to 59 for walk, 60
        // to 89 for idle again. That half second is longer than the 0.3 s fade.
        for (eng::Animation* a : players) {
            a->crossFade(clip, 0.3f);
        }
        world.runFrame(1.0 / 60.0);
    }
    state.counters["per_robot"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(LegacyPlayerRobots)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
