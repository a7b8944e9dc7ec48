// The drawn frame of the level in combat, with no display: five enemy robots, four enemy cars,
// about 50 shots in the air, the HUD and the mini-map, drawn at 1280 x 720 into an offscreen
// EGL context (Mesa's surfaceless platform, else a pbuffer on the default display). Every frame
// is timed from its start to the end of its drawing (glFinish, where a window would swap): the
// game's update, the renderer's work and the pixels. Prints the median, p90 and p99 for each
// graphics preset (low, medium, high, and auto, which first measures and settles as in a level
// and then goes on adjusting while it is measured) and each pass's share of the frame. On this
// machine's software renderer, as the budgets are measured:
//   build/release/bench/level_draw                     (all cores)
//   LP_NUM_THREADS=2 build/release/bench/level_draw    (a two-core phone's budget)
// Passes are timed with GL_TIME_ELAPSED queries where the driver has them, else (or with
// KOLVARAN_PASS_TIMING=finish) in a second run of frames, each pass bracketed by glFinish and
// timed on the clock; its own frames are slower and not in the figures above it.
// KOLVARAN_BENCH_SCREENSHOT=FILE writes the last frame as a PNG; KOLVARAN_SHADOW_MAP=N tries
// another shadow map size (0: no shadows) and KOLVARAN_RENDER_SCALE=S another render scale on
// the fixed presets. KOLVARAN_BENCH_EFFECTS=1 draws the fight at its hottest: every enemy car
// wrecked and burning from the start (they explode 3 s in), every enemy robot smoking and on
// fire, and the street ahead covered with a full ring of tyre marks.
// GameVersusReplay/<preset> sets the same frames against a replay of their own draw list with
// bare GL calls (the same passes, draws, shaders and GL objects, without the engine), in blocks
// taken in turn so the machine's load falls on both, and prints both and their ratio; only that:
//   build/release/bench/level_draw --benchmark_filter=GameVersusReplay
#include "bench/CombatWorld.h"
#include "combat/CarDestruction.h"
#include "level/HealthManager.h"
#include "platform/FrameTimeSummary.h"
#include "platform/ProcessMemory.h"
#include "platform/image/PictureFile.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/DrawReplay.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/GlApi.h"
#include "platform/render/GraphicsPreset.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/PassProbe.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkidMarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUpFrames = 10; // uploads and first-use costs stay out of the figures

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds each pass took, summed over the frames measured, in the order first seen.
struct PassTotals {
    std::vector<std::string> order;
    std::map<std::string, double> ms;
    void add(const std::string& pass, double t) {
        if (ms.find(pass) == ms.end()) {
            order.push_back(pass);
        }
        ms[pass] += t;
    }
};

// Each pass inside a GL_TIME_ELAPSED query; `collect` reads them once the frame is finished.
class QueryProbe final : public eng::PassProbe {
public:
    ~QueryProbe() override {
        for (const Open& q : frame_) {
            glDeleteQueries(1, &q.id);
        }
        glDeleteQueries(static_cast<GLsizei>(spare_.size()), spare_.data());
    }
    void passBegins(std::string_view pass) override {
        GLuint id = 0;
        if (spare_.empty()) {
            glGenQueries(1, &id);
        } else {
            id = spare_.back();
            spare_.pop_back();
        }
        frame_.push_back({id, std::string(pass)});
        glBeginQuery(GL_TIME_ELAPSED, id);
    }
    void passEnds() override { glEndQuery(GL_TIME_ELAPSED); }
    void collect(PassTotals* totals) {
        for (const Open& q : frame_) {
            GLuint64 ns = 0;
            glGetQueryObjectui64v(q.id, GL_QUERY_RESULT, &ns);
            if (totals) {
                totals->add(q.pass, static_cast<double>(ns) / 1e6);
            }
            spare_.push_back(q.id);
        }
        frame_.clear();
    }

private:
    struct Open {
        GLuint id;
        std::string pass;
    };
    std::vector<Open> frame_;
    std::vector<GLuint> spare_;
};

// Each pass between two glFinish calls, on the clock: the pass alone, with nothing of the
// frame around it still drawing, at the cost of the overlap a frame has without the waits.
class FinishProbe final : public eng::PassProbe {
public:
    explicit FinishProbe(PassTotals& totals) : totals_(totals) {}
    void passBegins(std::string_view pass) override {
        glFinish();
        pass_ = pass;
        start_ = std::chrono::steady_clock::now();
    }
    void passEnds() override {
        glFinish();
        totals_.add(pass_, milliseconds(std::chrono::steady_clock::now() - start_));
    }

private:
    PassTotals& totals_;
    std::string pass_;
    std::chrono::steady_clock::time_point start_;
};

bool hasTimerQueries() {
    GLint bits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
    return bits > 0 && glGetError() == GL_NO_ERROR;
}

bool finishTimingAsked() {
    const char* mode = std::getenv("KOLVARAN_PASS_TIMING");
    return mode && std::strcmp(mode, "finish") == 0;
}

// Each pass's milliseconds a frame and share of the frame's time. Timer queries see the drawing
// alone, which overlaps the game's update and, on a threaded rasteriser, other passes: there the
// shares need not add up to 100 %. Passes between glFinish calls add up, and the rest is the
// update and the renderer's own work.
void printPasses(const char* configuration, const char* how, const PassTotals& passes,
                 double frameMsTotal, std::size_t frames, bool additive) {
    std::printf("%s: passes timed by %s\n  %-16s %8s %8s\n", configuration, how, "pass", "ms",
                "share");
    const double perFrame = 1.0 / static_cast<double>(std::max<std::size_t>(frames, 1));
    double drawn = 0.0;
    for (const std::string& pass : passes.order) {
        const double ms = passes.ms.at(pass);
        drawn += ms;
        std::printf("  %-16s %8.2f %7.1f%%\n", pass.c_str(), ms * perFrame,
                    100.0 * ms / frameMsTotal);
    }
    if (additive) {
        std::printf("  %-16s %8.2f %7.1f%%\n", "the rest", (frameMsTotal - drawn) * perFrame,
                    100.0 * (frameMsTotal - drawn) / frameMsTotal);
    }
}

// Auto's choice, fed each frame's time as a window run feeds it; the renderer follows it.
struct AutoPreset {
    eng::DynamicResolution controller;
    void follow(eng::Renderer& renderer) const {
        eng::GraphicsQuality q = eng::qualityOf(controller.preset());
        q.renderScale = controller.scale();
        renderer.setQuality(q);
    }
};

constexpr double kAutoHoldsMs = 2000.0; // after its pick, auto settles before the figures

void setTheFightAlight(CombatWorld& combat) {
    eng::World& world = combat.world;
    eng::GameObject* robot = world.find("PlayerRobot");
    const eng::Vec3 at = robot->transform().position();
    const eng::Quat heading = eng::fromEuler({0.0f, robot->transform().eulerAngles().y, 0.0f});
    bool first = true;
    for (eng::GameObject* car : world.findObjectsWithTag("EnemyCar")) {
        if (first) { // one of them in plain view up the street
            car->transform().setPosition(at + heading * eng::Vec3(1.5f, 0.0f, 11.0f));
            car->transform().setRotation(heading * eng::fromEuler({0.0f, 70.0f, 0.0f}));
            first = false;
        }
        car->getComponent<CarDestruction>()->Destroy(*robot);
    }
    for (eng::GameObject* enemy : world.findObjectsWithTag("EnemyRobot")) {
        auto* health = enemy->getComponent<HealthManager>();
        health->currentHealth = health->maxHealth * 0.2f;
    }
    if (eng::SkidMarks* marks = world.find("SkidMarks")->getComponent<eng::SkidMarks>()) {
        // A car's two rear tyres sliding in a long curve towards the wreck.
        for (int i = 0; i < eng::SkidMarks::kCapacity; ++i) {
            const float z = 1.0f + 0.4f * float(i / 2), bend = 0.004f * z * z;
            const float x = (i % 2 == 0 ? -0.8f : 0.8f) - bend;
            const eng::Vec3 from = heading * eng::Vec3(x, 0.0f, z);
            const eng::Vec3 to =
                heading * eng::Vec3(x - 0.0032f * (2.0f * z + 0.4f), 0.0f, z + 0.4f);
            marks->add(at + from + eng::Vec3(0.0f, 0.03f, 0.0f),
                       at + to + eng::Vec3(0.0f, 0.03f, 0.0f), 0.25f);
        }
    }
}

// The level in combat on one preset, drawn offscreen and warmed up; `error` says why not.
struct DrawnLevel {
    explicit DrawnLevel(eng::GraphicsPreset preset) {
        eng::Log::setEcho(false);
        context = eng::OffscreenContext::open(kWidth, kHeight, /*gles=*/false, error);
        if (!context) {
            return;
        }
        combat = std::make_unique<CombatWorld>();
        eng::World& world = combat->world;
        if (const char* s = std::getenv("KOLVARAN_BENCH_EFFECTS"); s && std::string(s) == "1") {
            setTheFightAlight(*combat);
        }
        world.services().screenSize = context->size();
        eng::RendererSettings settings;
        settings.assetsDir = world.services().assetsDir;
        settings.quality = eng::qualityOf(preset);
        if (const char* s = std::getenv("KOLVARAN_SHADOW_MAP")) {
            settings.quality.shadowMapSize = std::atoi(s);
        }
        if (const char* s = std::getenv("KOLVARAN_RENDER_SCALE")) {
            settings.quality.renderScale = static_cast<float>(std::atof(s));
        }
        renderer = world.addSystem<eng::Renderer>(settings);
        if (!renderer->ready()) {
            error = "the renderer could not start (the log says why)";
            return;
        }
        std::printf("%s at %d x %d: %s\n", std::string(eng::presetName(preset)).c_str(), kWidth,
                    kHeight, context->description().c_str());
        for (int i = 0; i < kWarmUpFrames; ++i) {
            frame();
        }
    }
    ~DrawnLevel() {
        if (renderer) {
            renderer->releaseGpu(); // while the context is still there
        }
    }
    bool ready() const { return error.empty(); }
    // One frame as a window run has it: the update and the drawing, to the end of the drawing.
    void frame() {
        combat->frame();
        context->finish();
    }

    std::string error;
    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<CombatWorld> combat; // after the context, which its renderer draws in
    eng::Renderer* renderer = nullptr;
};

// One graphics preset of the renderer.
void LevelCombatDrawn(benchmark::State& state, eng::GraphicsPreset preset) {
    const std::string name(eng::presetName(preset));
    const char* configuration = name.c_str();
    const bool automatic = preset == eng::GraphicsPreset::Auto;
    DrawnLevel level(preset);
    if (!level.ready()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    CombatWorld& combat = *level.combat;
    eng::World& world = combat.world;
    eng::Renderer* renderer = level.renderer;
    AutoPreset autoPreset;
    auto timedFrame = [&] {
        const auto start = std::chrono::steady_clock::now();
        level.frame();
        const double ms = milliseconds(std::chrono::steady_clock::now() - start);
        if (automatic) {
            autoPreset.controller.frameTime(ms);
            autoPreset.follow(*renderer);
        }
        return ms;
    };
    if (automatic) {
        for (double held = 0.0; autoPreset.controller.measuring() || held < kAutoHoldsMs;) {
            const double ms = timedFrame();
            held += autoPreset.controller.measuring() ? 0.0 : ms;
        }
        std::printf("auto picked %s for %.1f ms at scale %.2f\n",
                    std::string(eng::presetName(autoPreset.controller.preset())).c_str(),
                    autoPreset.controller.targetMs(), double(autoPreset.controller.scale()));
    }

    const bool queries = hasTimerQueries() && !finishTimingAsked();
    QueryProbe queryProbe;
    PassTotals passes;
    if (queries) {
        renderer->setPassProbe(&queryProbe);
    }
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
    double shots = 0.0;
    for (auto _ : state) {
        frameMs.push_back(timedFrame());
        state.PauseTiming(); // reading the queries and counting the shots is no part of a frame
        queryProbe.collect(queries ? &passes : nullptr);
        shots += combat.shotsInTheAir();
        state.ResumeTiming();
    }
    renderer->setPassProbe(nullptr);
    double frameTotal = 0.0;
    for (double ms : frameMs) {
        frameTotal += ms;
    }
    if (queries) {
        printPasses(configuration, "GL_TIME_ELAPSED queries", passes, frameTotal, frameMs.size(),
                    /*additive=*/false);
    } else {
        // A run of its own: the waits between the passes make its frames slower.
        FinishProbe finishProbe(passes);
        renderer->setPassProbe(&finishProbe);
        double total = 0.0;
        for (std::size_t i = 0; i < frameMs.size(); ++i) {
            total += timedFrame();
        }
        renderer->setPassProbe(nullptr);
        printPasses(configuration, "glFinish around each pass, in frames of their own", passes,
                    total, frameMs.size(), /*additive=*/true);
    }
    if (const char* shot = std::getenv("KOLVARAN_BENCH_SCREENSHOT")) {
        eng::writePng(shot, renderer->readPixels());
    }

    const eng::FrameTimeSummary summary = eng::FrameTimeSummary::of(frameMs);
    state.counters["median_ms"] = summary.median;
    state.counters["p90_ms"] = summary.p90;
    state.counters["p99_ms"] = summary.p99;
    state.counters["draws"] = renderer->stats().drawCalls;
    state.counters["particles"] = renderer->stats().particles;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
    state.counters["shots"] = frameMs.empty() ? 0.0 : shots / static_cast<double>(frameMs.size());
    state.counters["enemies"] = static_cast<double>(world.findObjectsWithTag("EnemyRobot").size());
    state.counters["cars"] = static_cast<double>(world.findObjectsWithTag("EnemyCar").size());
    state.counters["scale"] = renderer->quality().renderScale;
    state.counters["peak_rss_MB"] =
        static_cast<double>(eng::peakResidentKilobytes().value_or(0)) / 1024.0;
}
constexpr int kBlockFrames = 20; // game frames, then as many replayed, in turn
constexpr int kBlocks = 15;

int differingPixels(const eng::RgbaImage& a, const eng::RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) {
        return a.width * a.height;
    }
    int differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        differ += !std::equal(&a.pixels[i], &a.pixels[i] + 3, &b.pixels[i]);
    }
    return differ;
}

// The frame on a preset against a replay of its own draw list: blocks of game frames and of
// replayed frames in turn, each replay block drawing the frame captured just before it (a
// frame of its own, not timed: the capture reads the context back at every call). Both are
// timed alike, from the first GL call to the end of the drawing.
void GameVersusReplay(benchmark::State& state, eng::GraphicsPreset preset) {
    const std::string name(eng::presetName(preset));
    DrawnLevel level(preset);
    if (!level.ready()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    auto timed = [](auto&& draw) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        return milliseconds(std::chrono::steady_clock::now() - start);
    };
    std::vector<double> gameMs, replayMs;
    int differ = -1, draws = 0;
    std::size_t calls = 0;
    bool complete = true;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            for (int i = 0; i < kBlockFrames; ++i) {
                gameMs.push_back(timed([&] { level.frame(); }));
            }
            eng::DrawCapture capture;
            level.renderer->setPassProbe(&capture);
            capture.begin();
            level.frame();
            const eng::CapturedFrame frame = capture.end();
            level.renderer->setPassProbe(nullptr);
            complete = complete && frame.complete;
            const eng::DrawReplay replay(frame);
            draws = replay.draws();
            calls = replay.calls();
            const eng::RgbaImage game =
                differ < 0 ? level.renderer->readPixels() : eng::RgbaImage{};
            for (int i = 0; i < kBlockFrames; ++i) {
                replayMs.push_back(timed([&] {
                    replay.issue();
                    level.context->finish();
                }));
                if (differ < 0) { // the first replay is checked against its game frame
                    differ = differingPixels(game, level.renderer->readPixels());
                }
            }
        }
    }
    const eng::FrameTimeSummary g = eng::FrameTimeSummary::of(gameMs);
    const eng::FrameTimeSummary r = eng::FrameTimeSummary::of(replayMs);
    std::printf("%s: the game's frames and replays of their draw lists, %zu each, in blocks of %d "
                "taken in turn\n",
                name.c_str(), gameMs.size(), kBlockFrames);
    std::printf("  %-14s %8s %8s\n", "", "median", "p90");
    std::printf("  %-14s %8.2f %8.2f ms\n", "game", g.median, g.p90);
    std::printf("  %-14s %8.2f %8.2f ms\n", "replay", r.median, r.p90);
    std::printf("  %-14s %8.2f %8.2f\n", "game / replay", g.median / r.median, g.p90 / r.p90);
    std::printf(
        "  the replay: %d draws, %zu GL calls a frame; %d pixels differ from its game frame%s\n",
        draws, calls, differ, complete ? "" : " (a call could not be captured: see the log)");
    state.counters["game_median_ms"] = g.median;
    state.counters["game_p90_ms"] = g.p90;
    state.counters["replay_median_ms"] = r.median;
    state.counters["replay_p90_ms"] = r.p90;
    state.counters["ratio_median"] = g.median / r.median;
    state.counters["ratio_p90"] = g.p90 / r.p90;
    state.counters["pixels_differ"] = differ;
}
BENCHMARK_CAPTURE(LevelCombatDrawn, low, eng::GraphicsPreset::Low)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LevelCombatDrawn, medium, eng::GraphicsPreset::Medium)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LevelCombatDrawn, high, eng::GraphicsPreset::High)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LevelCombatDrawn, auto, eng::GraphicsPreset::Auto) -> Iterations(300)
    -> Unit(benchmark::kMillisecond) -> UseRealTime();

BENCHMARK_CAPTURE(GameVersusReplay, low, eng::GraphicsPreset::Low)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(GameVersusReplay, medium, eng::GraphicsPreset::Medium)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(GameVersusReplay, high, eng::GraphicsPreset::High)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
