// Frame time drawn in a 1280 x 720 window: the demo city (200 buildings, 10 robots made of
// parts, smoke and fire, sun shadows, fog, a mini-map camera and a HUD of 20 labels), and the
// level in play with the car driving in view (LevelCarFrame). Run it under Xvfb with Mesa's
// software renderer, as the figures in the notes were taken:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render_city
// Reports the median and 99th percentile frame (update, drawing and the swap), frames a second
// and the resident memory; the last frame goes to KOLVARAN_BENCH_SCREENSHOT (default
// demo_city_bench.png, level_car_bench.png in the working folder). KOLVARAN_SHADOW_MAP=N
// tries another shadow map size (0: no shadows).
#include "app/EngineSystems.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/ProcessMemory.h"
#include "platform/World.h"
#include "platform/image/PictureFile.h"
#include "platform/render/GlApi.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "player/CarController.h"
#include "scenes/SceneList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Kilobytes from the kernel's view of this process, in megabytes (0 where it does not tell).
double megabytes(std::optional<long> kilobytes) {
    return static_cast<double>(kilobytes.value_or(0)) / 1024.0;
}

class PollWindow final : public eng::EngineSystem {
public:
    explicit PollWindow(eng::Window& w) : window_(w) {}
    void beginFrame(eng::World& world) override { window_.pollEvents(world); }

private:
    eng::Window& window_;
};

// A 1280 x 720 window with the renderer, drawing `world`; empty when there is no display.
struct DrawnWorld {
    std::unique_ptr<eng::Window> window;
    eng::Renderer* renderer = nullptr;
};

// With `engine`, the game's engine services come before the renderer, as in the game.
DrawnWorld openWindow(benchmark::State& state, eng::World& world, bool engine = false) {
    eng::Log::setEcho(false);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("needs a display: run it under xvfb-run");
        return {};
    }
    world.setSceneTable(gameScenes());
    world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
    eng::WindowOptions options;
    options.vsync = false; // measure the work, not the display's refresh
    std::string error;
    DrawnWorld drawn;
    drawn.window = eng::Window::open(options, error);
    if (!drawn.window) {
        state.SkipWithError(error.c_str());
        return {};
    }
    world.services().screenSize = drawn.window->drawableSize();
    world.addSystem<PollWindow>(*drawn.window);
    if (engine) {
        addEngineSystems(world, /*headless=*/false);
    }
    eng::RendererSettings settings;
    if (const char* s = std::getenv("KOLVARAN_SHADOW_MAP")) {
        settings.quality.shadowMapSize = std::atoi(s);
    }
    drawn.renderer = world.addSystem<eng::Renderer>(settings);
    return drawn;
}

// Times every frame of the benchmark's loop (`step` runs before each), then reports the
// median and 99th percentile, frames a second and the memory; the last frame goes to
// KOLVARAN_BENCH_SCREENSHOT, else `screenshot`.
template <class Step>
void measureFrames(benchmark::State& state, eng::World& world, DrawnWorld& drawn,
                   const char* screenshot, Step step) {
    for (int i = 0; i < 10; ++i) { // uploads and first-use costs stay out of the figures
        world.runFrame(1.0 / 60.0);
        drawn.window->swap();
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        step();
        const auto start = std::chrono::steady_clock::now();
        world.runFrame(1.0 / 60.0);
        drawn.window->swap();
        glFinish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    const char* shot = std::getenv("KOLVARAN_BENCH_SCREENSHOT");
    eng::writePng(shot ? shot : screenshot, drawn.renderer->readPixels());

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
    };
    double total = 0.0;
    for (double ms : frameMs) {
        total += ms;
    }
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["fps"] = 1000.0 * static_cast<double>(frameMs.size()) / total;
    state.counters["rss_MB"] = megabytes(eng::residentKilobytes());
    state.counters["peak_rss_MB"] = megabytes(eng::peakResidentKilobytes());
    state.counters["draw_calls"] = drawn.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(drawn.renderer->stats().triangles);
    drawn.renderer->releaseGpu();
}

void DemoCityFrame(benchmark::State& state) {
    eng::World world;
    DrawnWorld drawn = openWindow(state, world);
    if (!drawn.window) {
        return;
    }
    world.loadSceneNow(world.sceneIndex(campaign::scene::kDemoCity));
    measureFrames(state, world, drawn, "demo_city_bench.png", [] {});
}
BENCHMARK(DemoCityFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level (level 5: five enemies) in play with the car driving up a street in the chase
// camera's view, put back at its crossing every 1.5 s.
void LevelCarFrame(benchmark::State& state) {
    eng::World world;
    world.services().dataDir = std::filesystem::temp_directory_path() / "kolvaran-bench";
    DrawnWorld drawn = openWindow(state, world, /*engine=*/true);
    if (!drawn.window) {
        return;
    }
    LevelSelectionShared::LevelSelect = 5;
    world.loadSceneNow(world.sceneIndex(campaign::scene::kLevel));
    world.runFrame(1.0 / 60.0);
    world.find("btn_Play")->getComponent<eng::Button>()->press();
    world.runFrame(1.0 / 60.0);
    world.find("Transformation_car")->getComponent<eng::Button>()->press();
    for (int i = 0; i < 310; ++i) {
        world.runFrame(1.0 / 60.0);
    }
    eng::GameObject* car = world.find("Player");
    car->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    const eng::Vec3 start = car->transform().position();
    car->getComponent<CarController>()->CarAccelForward(1.0f);
    int frames = 0;
    measureFrames(state, world, drawn, "level_car_bench.png", [&] {
        if (++frames % 90 == 0) {
            car->transform().setPosition(start);
        }
    });
}
BENCHMARK(LevelCarFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
