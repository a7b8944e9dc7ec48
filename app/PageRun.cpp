#include "app/PageRun.h"

#if defined(__EMSCRIPTEN__)

#include "app/FrameTimeReport.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/PageOptions.h"
#include "app/WindowRun.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/browser/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

namespace {

// The run's own files, in the page's memory: never in the persistent folder.
const PageFiles kPageFiles{"/tmp/kolvaran-script.txt", "/tmp/kolvaran-dump.json",
                           "/tmp/kolvaran-frames.txt"};

// Everything the run holds lives as long as the page: main returns before the first frame.
struct PageSession {
    PageArguments page;
    Options options;
    ParsedScript script;
    eng::World world;
    std::unique_ptr<WindowRun> run;
    std::set<std::string> scenesShown;
    // With report-frames: the time each animation frame spent in the game, from its start to
    // its return to the browser (the frame times proper include the wait for the next one).
    std::vector<double> workMs;
};

PageSession* session = nullptr;

void refuse(const std::string& reason) {
    std::cerr << "kolvaran: " << reason << '\n';
    eng::browser_page::showMessage(reason);
    eng::browser_page::runEnded(2);
}

void endRun(int exitCode) {
    emscripten_cancel_main_loop();
    if (session->run) {
        try {
            const int finished = session->run->finish();
            exitCode = exitCode != 0 ? exitCode : finished;
        } catch (const std::exception& e) {
            std::cerr << "kolvaran: internal error: " << e.what() << '\n';
            exitCode = 1;
        }
        // The window stays open: the page keeps showing the run's last picture.
    }
    if (session->page.reportsFrames && !session->workMs.empty()) {
        // "frame work: 1800 frames, median 21.0 ms, ..."
        std::string line = summaryLine(eng::FrameTimeSummary::of(session->workMs));
        std::cout << line.replace(0, std::string_view("frame times").size(), "frame work")
                  << std::endl;
    }
    if (session->page.postsDump && exitCode != 2) {
        eng::browser_page::postFile(kPageFiles.dump, "/dump");
    }
    eng::Log::flushIfDue();
    eng::browser_page::runEnded(exitCode);
}

void noteScene() {
    const std::string scene = session->world.currentSceneName();
    if (session->scenesShown.insert(scene).second) {
        eng::browser_page::sceneShown(scene, eng::browser_page::now());
    }
}

void frame(void*) {
    try {
        const double start = eng::browser_page::now();
        const bool more = session->run->frame();
        if (session->page.reportsFrames) {
            session->workMs.push_back(eng::browser_page::now() - start);
        }
        if (!more) {
            endRun(0);
            return;
        }
        noteScene();
    } catch (const std::exception& e) {
        std::cerr << "kolvaran: internal error: " << e.what() << '\n';
        endRun(1);
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (session && session->run) {
        session->run->setBackground(event->hidden != 0);
    }
    return EM_FALSE;
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int runPage() {
    session = new PageSession;
    session->page = pageArguments(eng::browser_page::queryString(), kPageFiles);
    if (!session->page.error.empty()) {
        refuse(session->page.error);
        return 2;
    }
    std::vector<std::string> args = session->page.args;
    args.emplace_back("--gles"); // WebGL 2 is OpenGL ES 3.0
    if (!session->page.namesPlatform && eng::browser_page::hasTouch()) {
        args.insert(args.end(), {"--platform", "android"});
    }
    // Played, the canvas fills the page; a run of a set number of frames keeps a headless
    // run's screen, 1280 x 720, so that both lay the screen out alike (the page shows it whole).
    if (std::find(args.begin(), args.end(), "--frames") == args.end()) {
        const eng::Vec2 size = eng::browser_page::viewportSize();
        args.insert(args.end(),
                    {"--width", std::to_string(std::clamp(static_cast<int>(size.x), 64, 16384)),
                     "--height", std::to_string(std::clamp(static_cast<int>(size.y), 64, 16384))});
    }
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        refuse(parsed.error);
        return 2;
    }
    session->options = parsed.options;
    eng::Log::setConsoleLevel(session->options.verbose ? eng::LogLevel::Info
                                                       : eng::LogLevel::Warning);
    if (session->options.script) {
        if (!writeText(kPageFiles.script, session->page.scriptText)) {
            refuse("the script cannot be kept in the page's memory");
            return 2;
        }
        session->script = loadScript(*session->options.script);
        if (!session->script.error.empty()) {
            refuse(session->script.error);
            return 2;
        }
    }
    try {
        std::string error;
        const int firstScene = prepareWorld(session->world, session->options, error);
        if (firstScene < 0) {
            refuse(error);
            return 2;
        }
        session->world.loadSceneNow(firstScene);
        // A run of a set number of frames plays the frames a headless run plays: the same
        // fixed step, whatever the browser's frame rate.
        WindowPacing pacing;
        pacing.waitWhilePaused = false;
        if (session->options.frames) {
            pacing.fixedStep = session->options.dt;
        }
        int exitCode = 0;
        session->run =
            WindowRun::start(session->world, session->options, session->script, pacing, exitCode);
        if (!session->run) {
            eng::browser_page::showMessage("The game could not open its WebGL 2 canvas.");
            eng::browser_page::runEnded(exitCode);
            return exitCode;
        }
    } catch (const std::exception& e) {
        std::cerr << "kolvaran: internal error: " << e.what() << '\n';
        eng::browser_page::runEnded(1);
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // Driven by the browser's animation frames; main returns and the page keeps the runtime.
    emscripten_set_main_loop_arg(frame, nullptr, 0, EM_FALSE);
    return 0;
}

#else

int runPage() {
    return 2;
}

#endif
