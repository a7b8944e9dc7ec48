/*
 * Turns the command line into one run of the game and the run's outcome into the process's exit
 * code. Options are parsed first; then an input script, if asked for, is loaded, the world
 * prepared and its first scene loaded, and the run goes on in a window or headless. Bad options, a
 * bad script or a failed preparation end with 2, a standard exception during the run with 1. In a
 * browser build the page's run replaces all of this.
 */
#include "app/Game.h"
#include "app/HeadlessRun.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/PageRun.h"
#include "app/WindowRun.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <exception>
#include <iostream>

namespace {

int run(const Options& options) {
    ParsedScript script;
    if (options.script) {
        script = loadScript(*options.script);
        if (!script.error.empty()) {
            std::cerr << "kolvaran: " << script.error << '\n';
            return 2;
        }
    }
    // Lives, like the script above, until the run called below has returned, as a window run
    // requires.
    eng::World world;
    std::string error;
    const int firstScene = prepareWorld(world, options, error);
    if (firstScene < 0) {
        std::cerr << "kolvaran: " << error << '\n';
        return 2;
    }
    world.loadSceneNow(firstScene);
    if (!options.headless) {
        return runWindowed(world, options, script);
    }
    return runHeadless(world, options, script);
}

} // namespace

int main(int argc, char** argv) {
#if defined(__EMSCRIPTEN__)
    // A page's options come from its address, not from a command line.
    static_cast<void>(argc);
    static_cast<void>(argv);
    return runPage();
#endif
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "kolvaran: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usage();
        return 0;
    }
    eng::Log::setConsoleLevel(parsed.options.verbose ? eng::LogLevel::Info
                                                     : eng::LogLevel::Warning);
    try {
        return run(parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "kolvaran: internal error: " << e.what() << '\n';
        return 1;
    }
}
