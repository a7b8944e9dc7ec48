#include "app/WindowRun.h"

#include "app/AutoplayBot.h"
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

} // namespace

int runWindowed(eng::World& world, const Options& options, const ParsedScript& script) {
    const eng::WindowOptions windowSettings = windowOptions(options);
    const std::string screenshot = options.screenshot ? options.screenshot->string() : "";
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
        eng::RendererSettings{world.services().assetsDir, windowSettings.gles});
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
            world.runFrame(realDelta);
            ++frame;
            if (frame == frames && !screenshot.empty()) {
                screenshotFailed = !writeScreenshot(world, *renderer, screenshot);
            }
            window->swap();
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
    if (options.dumpState && !writeStateDump(world, frame, *options.dumpState)) {
        return 1;
    }
    return feeder->dumpFailed() || screenshotFailed || (bot && bot->campaignFailed()) ? 1 : 0;
}
