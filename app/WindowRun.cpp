#include "app/WindowRun.h"

#include "app/AutoplayBot.h"
#include "app/FrameTimeOverlay.h"
#include "app/FrameTimeReport.h"
#include "app/GraphicsPresets.h"
#include "app/ProtectedFiles.h"
#include "app/ScriptFeeder.h"
#include "app/StateDump.h"
#include "core/PlayerSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/image/PictureFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sound/SoundSystem.h"

#include <SDL.h>

#include <iostream>

namespace {

// Takes the window's events at the start of each frame, after the input's reset.
class WindowEventsSystem final : public eng::EngineSystem {
public:
    explicit WindowEventsSystem(eng::Window& window) : window_(window) {}
    void beginFrame(eng::World& world) override { merge(window_.pollEvents(world)); }
    void merge(const eng::WindowEvents& e) {
        events.quit = events.quit || e.quit;
        events.focusLost = events.focusLost || e.focusLost;
        events.focusGained = events.focusGained || e.focusGained;
    }
    eng::WindowEvents events;

private:
    eng::Window& window_;
};

eng::WindowOptions windowOptions(const Options& options) {
    eng::WindowOptions out;
    out.width = options.width.value_or(out.width);
    out.height = options.height.value_or(out.height);
    out.fullscreen = options.fullscreen;
    out.gles = options.gles;
#ifdef __EMSCRIPTEN__
    out.gles = true; // the browser's WebGL 2 is OpenGL ES 3.0
#endif
    return out;
}

// The window in the background with pausing on: silence, without stopping what plays.
void setMuted(eng::World& world, bool muted) {
    if (eng::SoundSystem* sound = world.system<eng::SoundSystem>()) {
        sound->setMuted(muted);
    }
}

bool writeScreenshot(const eng::World& world, eng::Renderer& renderer, const std::string& file) {
    if (const std::string what = protectedFileAt(world.services(), file); !what.empty()) {
        eng::logError("screenshot " + file + " not written: it is " + what +
                      ", which a screenshot never replaces");
        return false;
    }
    if (!eng::writePng(file, renderer.readPixels())) {
        return false;
    }
    eng::logInfo("screenshot: " + file);
    return true;
}

// The report of `--report-frames`, opened before the window; null with a log line when the file
// is one the game keeps or cannot be written.
std::unique_ptr<FrameTimeReport> openFrameReport(const eng::World& world,
                                                 const std::filesystem::path& file) {
    if (const std::string what = protectedFileAt(world.services(), file); !what.empty()) {
        eng::logError("frame report " + file.string() + " not written: it is " + what +
                      ", which a report never replaces");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<FrameTimeReport> report = FrameTimeReport::open(file, error);
    if (!report) {
        eng::logError("frame report " + file.string() + " cannot be written (" + error + ")");
    }
    return report;
}

// Each frame's time goes to the overlay and, with `--report-frames`, to the report.
struct FrameTimes {
    FrameClock clock;
    FrameTimeOverlay* overlay = nullptr;
    FrameTimeReport* report = nullptr;
    void take(std::optional<double> ms) {
        if (!ms) {
            return;
        }
        overlay->frameTime(*ms);
        if (report) {
            report->add(*ms);
        }
    }
};

bool finishFrameReport(FrameTimeReport& report) {
    std::string error;
    if (!report.close(error)) {
        eng::logError("frame report " + report.file().string() + " cannot be written (" + error +
                      ")");
    }
    std::cout << summaryLine(report.summary()) << std::endl;
    return error.empty();
}

} // namespace

struct WindowRun::State {
    State(eng::World& w, const Options& o, WindowPacing p, std::unique_ptr<FrameTimeReport> r,
          std::unique_ptr<eng::Window> win)
        : world(w), options(o), pacing(p), report(std::move(r)), window(std::move(win)) {}
    eng::World& world;
    const Options& options;
    WindowPacing pacing;
    std::unique_ptr<FrameTimeReport> report;
    std::unique_ptr<eng::Window> window;
    WindowEventsSystem* events = nullptr;
    ScriptFeeder* feeder = nullptr;
    AutoplayBot* bot = nullptr;
    eng::Renderer* renderer = nullptr;
    GraphicsPresets* presets = nullptr;
    FrameTimes frameTimes;
    std::string screenshot;
    // A run of a set number of frames is a measured or scripted one: it never waits.
    bool measured = false;
    bool storedFullscreen = false;
    long frames = -1;
    double ticksPerSecond = 1.0;
    Uint64 last = 0;
    bool paused = false;
    bool background = false; // paused by setBackground, which alone ends it
    bool screenshotFailed = false;
    bool over = false;
    long frame = 0;

    double seconds(Uint64 ticks) const { return static_cast<double>(ticks) / ticksPerSecond; }
    void pause(const char* line) {
        paused = true;
        frameTimes.take(frameTimes.clock.interrupted(seconds(SDL_GetPerformanceCounter())));
        setMuted(world, true);
        eng::logInfo(line);
    }
    void resume(const char* line) {
        paused = false;
        setMuted(world, false);
        last = SDL_GetPerformanceCounter();
        eng::logInfo(line);
    }
    // The first frame after a return is clamped to a normal one, so the time away is not played
    // as a stall; a fixed step has no stall to clamp, and must stay the step a headless run
    // plays.
    void regainFocus() {
        if (!pacing.fixedStep) {
            world.clock().focusRegained();
        }
    }
    void playFrame();
    void handleWindowEvents();
};

WindowRun::WindowRun(std::unique_ptr<State> state) : state_(std::move(state)) {}

WindowRun::~WindowRun() {
    // However the run ends, an internal error included, the GL objects go while the context
    // still exists: the world, and the renderer with it, outlives the window.
    state_->renderer->releaseGpu();
}

std::unique_ptr<WindowRun> WindowRun::start(eng::World& world, const Options& options,
                                            const ParsedScript& script, WindowPacing pacing,
                                            int& exitCode) {
    exitCode = 0;
    const eng::WindowOptions windowSettings = windowOptions(options);
    std::unique_ptr<FrameTimeReport> report;
    if (options.reportFrames) {
        report = openFrameReport(world, *options.reportFrames);
        if (!report) {
            exitCode = 1;
            return nullptr;
        }
    }
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::open(windowSettings, error);
    if (!window) {
        std::cerr << "kolvaran: " << error << " (--headless runs without a display)\n";
        exitCode = 1;
        return nullptr;
    }
    world.services().screenSize = window->drawableSize();
    auto s = std::make_unique<State>(world, options, pacing, std::move(report), std::move(window));
    // Window events and the script come before the user interface reads the frame's input.
    s->events = world.addSystemFirst<WindowEventsSystem>(*s->window);
    s->feeder = world.addSystemFirst<ScriptFeeder>(script.actions);
    s->bot = addAutoplayBot(world, options, /*windowed=*/true);
    s->renderer = world.addSystem<eng::Renderer>(
        eng::RendererSettings{world.services().assetsDir, windowSettings.gles, {}});
    s->frameTimes =
        FrameTimes{{}, world.addSystem<FrameTimeOverlay>("high", 1.0f), s->report.get()};
    // After the window's events, so a preset changed in the settings panel draws from the next
    // frame on.
    s->presets = world.addSystem<GraphicsPresets>(*s->renderer, s->frameTimes.overlay);
    if (!s->renderer->ready()) {
        eng::logError("the renderer could not start: the window stays blank");
    }
    s->screenshot = options.screenshot ? options.screenshot->string() : "";
    s->measured = options.frames.has_value();
    // The stored fullscreen setting is applied when it changes (the menu's settings panel);
    // F11 switches the window alone and leaves the setting as it is.
    s->storedFullscreen = player_settings::fullscreen(world.store());
    if (s->storedFullscreen && !windowSettings.fullscreen) {
        s->window->setFullscreen(true);
    }
    s->frames = options.frames.value_or(-1);
    s->ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    s->last = SDL_GetPerformanceCounter();
    return std::unique_ptr<WindowRun>(new WindowRun(std::move(s)));
}

void WindowRun::State::playFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double realDelta = static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    feeder->setFrame(frame);
    if (feeder->quitsAt(frame)) {
        // Play the actions before the quit (a dump at the same frame), then stop.
        world.input().beginFrame();
        feeder->beginFrame(world);
        over = true;
        return;
    }
    frameTimes.take(frameTimes.clock.frameStarts(seconds(now)));
    world.runFrame(pacing.fixedStep.value_or(realDelta));
    ++frame;
    if (frame == frames && !screenshot.empty()) {
        screenshotFailed = !writeScreenshot(world, *renderer, screenshot);
    }
    window->swap();
    // The frame up to its swap: waiting for the drawing before the swap instead
    // (glFinish) would keep a software renderer from overlapping the two, and cost
    // llvmpipe a third of the frame.
    if (presets->automatic()) {
        presets->drawingTime(1000.0 * (seconds(SDL_GetPerformanceCounter()) - seconds(now)));
    }
    if (const bool wanted = player_settings::fullscreen(world.store());
        wanted != storedFullscreen) {
        storedFullscreen = wanted;
        window->setFullscreen(wanted);
    }
}

void WindowRun::State::handleWindowEvents() {
    if (events->events.quit || world.services().quitRequested) {
        over = true;
        return;
    }
    if (events->events.focusLost && !measured && player_settings::pauseOnFocusLoss(world.store()) &&
        !paused) {
        pause("window in the background: paused");
    }
    if (events->events.focusGained) {
        regainFocus();
        if (paused && !background) {
            resume("window back in front: playing");
        }
    }
    events->events = {};
}

bool WindowRun::frame() {
    State& s = *state_;
    if (s.over || (s.frames >= 0 && s.frame >= s.frames)) {
        s.over = true;
        return false;
    }
    if (s.paused) {
        // No frame ends meanwhile, so the log's buffer is written from here.
        eng::Log::flushIfDue();
        if (s.pacing.waitWhilePaused) {
            // Nothing runs in the background: wait for the window to come back.
            s.window->waitEvent(100);
        }
        s.events->merge(s.window->pollEvents(s.world));
    } else {
        s.playFrame();
        if (s.over) {
            return false;
        }
    }
    s.handleWindowEvents();
    if (s.frames >= 0 && s.frame >= s.frames) {
        s.over = true;
    }
    return !s.over;
}

void WindowRun::setBackground(bool background) {
    State& s = *state_;
    if (s.measured || background == s.background || s.over) {
        return;
    }
    s.background = background;
    if (background && !s.paused) {
        s.pause("page hidden: paused");
        // A hidden page may get no frame for a long time: its log is written now.
        eng::Log::flush();
    } else if (!background && s.paused) {
        s.regainFocus();
        s.resume("page shown: playing");
    }
}

long WindowRun::framesRun() const {
    return state_->frame;
}

bool WindowRun::paused() const {
    return state_->paused;
}

int WindowRun::finish() {
    State& s = *state_;
    s.over = true;
    s.frameTimes.take(s.frameTimes.clock.interrupted(s.seconds(SDL_GetPerformanceCounter())));
    const bool reportFailed = s.report && !finishFrameReport(*s.report);
    s.report.reset();
    if (s.options.dumpState && !writeStateDump(s.world, s.frame, *s.options.dumpState)) {
        return 1;
    }
    return s.feeder->dumpFailed() || s.screenshotFailed || reportFailed ||
                   (s.bot && s.bot->campaignFailed())
               ? 1
               : 0;
}

int runWindowed(eng::World& world, const Options& options, const ParsedScript& script) {
    int exitCode = 0;
    WindowPacing pacing;
    if (options.fixedStep) {
        // --dt makes a window run's pictures the same from run to run.
        pacing.fixedStep = options.dt;
    }
    std::unique_ptr<WindowRun> run = WindowRun::start(world, options, script, pacing, exitCode);
    if (!run) {
        return exitCode;
    }
    while (run->frame()) {
    }
    return run->finish();
}
