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

int runWindowed(eng::World& world, const Options& options, const ParsedScript& script) {
    const eng::WindowOptions windowSettings = windowOptions(options);
    const std::string screenshot = options.screenshot ? options.screenshot->string() : "";
    std::unique_ptr<FrameTimeReport> report;
    if (options.reportFrames) {
        report = openFrameReport(world, *options.reportFrames);
        if (!report) {
            return 1;
        }
    }
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::open(windowSettings, error);
    if (!window) {
        std::cerr << "kolvaran: " << error << " (--headless runs without a display)\n";
        return 1;
    }
    world.services().screenSize = window->drawableSize();
    // Window events and the script come before the user interface reads the frame's input.
    auto* events = world.addSystemFirst<WindowEventsSystem>(*window);
    auto* feeder = world.addSystemFirst<ScriptFeeder>(script.actions);
    AutoplayBot* bot = addAutoplayBot(world, options, /*windowed=*/true);
    auto* renderer = world.addSystem<eng::Renderer>(
        eng::RendererSettings{world.services().assetsDir, windowSettings.gles, {}});
    FrameTimes frameTimes{{}, world.addSystem<FrameTimeOverlay>("high", 1.0f), report.get()};
    // After the window's events, so a preset changed in the settings panel draws from the next
    // frame on.
    auto* presets = world.addSystem<GraphicsPresets>(*renderer, frameTimes.overlay);
    if (!renderer->ready()) {
        eng::logError("the renderer could not start: the window stays blank");
    }
    // However the run ends, an internal error included, the GL objects go while the context
    // still exists: the world, and the renderer with it, outlives the window.
    struct ReleaseGpu {
        eng::Renderer* renderer;
        ~ReleaseGpu() { renderer->releaseGpu(); }
    } releaseGpu{renderer};

    // A run of a set number of frames is a measured or scripted one: it never waits.
    const bool measured = options.frames.has_value();
    // The stored fullscreen setting is applied when it changes (the menu's settings panel);
    // F11 switches the window alone and leaves the setting as it is.
    bool storedFullscreen = player_settings::fullscreen(world.store());
    if (storedFullscreen && !windowSettings.fullscreen) {
        window->setFullscreen(true);
    }
    const long frames = options.frames.value_or(-1);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [ticksPerSecond](Uint64 ticks) {
        return static_cast<double>(ticks) / ticksPerSecond;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    bool paused = false;
    bool screenshotFailed = false;
    long frame = 0;
    while (frames < 0 || frame < frames) {
        if (paused) {
            // Nothing runs in the background: wait for the window to come back. No frame ends
            // meanwhile, so the log's buffer is written from here.
            eng::Log::flushIfDue();
            window->waitEvent(100);
            events->merge(window->pollEvents(world));
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double realDelta = static_cast<double>(now - last) / ticksPerSecond;
            last = now;
            feeder->setFrame(frame);
            if (feeder->quitsAt(frame)) {
                // Play the actions before the quit (a dump at the same frame), then stop.
                world.input().beginFrame();
                feeder->beginFrame(world);
                break;
            }
            frameTimes.take(frameTimes.clock.frameStarts(seconds(now)));
            world.runFrame(realDelta);
            ++frame;
            if (frame == frames && !screenshot.empty()) {
                screenshotFailed = !writeScreenshot(world, *renderer, screenshot);
            }
            window->swap();
            // The frame up to its swap: waiting for the drawing before the swap instead
            // (glFinish) would keep a software renderer from overlapping the two, and cost
            // llvmpipe a third of the frame.
            if (presets->automatic()) {
                presets->drawingTime(1000.0 *
                                     (seconds(SDL_GetPerformanceCounter()) - seconds(now)));
            }
            if (const bool wanted = player_settings::fullscreen(world.store());
                wanted != storedFullscreen) {
                storedFullscreen = wanted;
                window->setFullscreen(wanted);
            }
        }
        if (events->events.quit || world.services().quitRequested) {
            break;
        }
        if (events->events.focusLost && !measured &&
            player_settings::pauseOnFocusLoss(world.store()) && !paused) {
            paused = true;
            frameTimes.take(frameTimes.clock.interrupted(seconds(SDL_GetPerformanceCounter())));
            setMuted(world, true);
            eng::logInfo("window in the background: paused");
        }
        if (events->events.focusGained) {
            world.clock().focusRegained();
            if (paused) {
                paused = false;
                setMuted(world, false);
                last = SDL_GetPerformanceCounter();
                eng::logInfo("window back in front: playing");
            }
        }
        events->events = {};
    }
    frameTimes.take(frameTimes.clock.interrupted(seconds(SDL_GetPerformanceCounter())));
    const bool reportFailed = report && !finishFrameReport(*report);
    if (options.dumpState && !writeStateDump(world, frame, *options.dumpState)) {
        return 1;
    }
    return feeder->dumpFailed() || screenshotFailed || reportFailed ||
                   (bot && bot->campaignFailed())
               ? 1
               : 0;
}
