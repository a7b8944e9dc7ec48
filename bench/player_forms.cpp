// The player's forms in the level scene, headless with the game's full engine (level 5: five
// enemies shown): one frame with the robot standing, with the car driving in wide circles,
// and during transformations (each frame of a 5 s transformation into the car and back).
#include "bench/LevelWorld.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "player/CarController.h"
#include "player/RobotTransformation.h"

#include <benchmark/benchmark.h>

namespace {

struct FormsLevel {
    FormsLevel() {
        prepareHeadlessGame(world);
        LevelSelectionShared::LevelSelect = 5;
        world.loadSceneNow(world.sceneIndex(campaign::scene::kLevel));
        frame();
        world.find("btn_Play")->getComponent<eng::Button>()->press();
        frame();
        transformation = world.find("RobotTransformation")->getComponent<RobotTransformation>();
    }
    void frame() { world.runFrame(1.0 / 60.0); }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0); ++i) {
            frame();
        }
    }
    eng::World world;
    RobotTransformation* transformation = nullptr;
};

void LevelFrameRobotStanding(benchmark::State& state) {
    FormsLevel level;
    for (auto _ : state) {
        level.frame();
    }
}
BENCHMARK(LevelFrameRobotStanding)->Unit(benchmark::kMicrosecond);

void LevelFrameCarDriving(benchmark::State& state) {
    FormsLevel level;
    level.transformation->Transformation("car");
    level.seconds(5.1);
    eng::GameObject* carObject = level.world.find("Player");
    auto* car = carObject->getComponent<CarController>();
    // Up the street from the crossing, put back at the crossing every 1.5 s, before the end of
    // the block: it always drives.
    carObject->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    const eng::Vec3 start = carObject->transform().position();
    car->CarAccelForward(1.0f);
    int frames = 0;
    double speed = 0.0;
    for (auto _ : state) {
        if (++frames % 90 == 0) {
            carObject->transform().setPosition(start);
        }
        level.frame();
        speed += car->forwardSpeed();
    }
    state.counters["mean_speed"] = speed / frames;
}
BENCHMARK(LevelFrameCarDriving)->Unit(benchmark::kMicrosecond);

void LevelFrameTransforming(benchmark::State& state) {
    FormsLevel level;
    for (auto _ : state) {
        if (!level.transformation->isInvoking("completeTransformation")) {
            level.transformation->Transformation("car"); // there, then back, then there ...
        }
        level.frame();
    }
}
BENCHMARK(LevelFrameTransforming)->Unit(benchmark::kMicrosecond);

} // namespace
