#include "app/HeadlessRun.h"

#include "app/AutoplayBot.h"
#include "app/ScriptFeeder.h"
#include "app/StateDump.h"
#include "core/SharedState.h"
#include "platform/ProcessMemory.h"
#include "platform/World.h"

#include <cstdio>
#include <limits>

namespace {

// Without --frames, a run that the script does not end stops after this many frames.
constexpr long kDefaultFrames = 600;

// The line after a level's own: the resident memory once its outcome dialog has stood for a
// frame, the same moment in every level and before the bot moves on.
void reportMemory() {
    const std::optional<long> resident = eng::residentKilobytes();
    if (resident) {
        std::printf("memory after level %d: %ld kB resident\n", LevelSelectionShared::LevelSelect,
                    *resident);
    } else {
        std::printf("memory after level %d: unknown\n", LevelSelectionShared::LevelSelect);
    }
    std::fflush(stdout);
}

} // namespace

int runHeadless(eng::World& world, const Options& options, const ParsedScript& script) {
    // First, so the user interface sees the script's pointer events in the same beginFrame.
    auto* feeder = world.addSystemFirst<ScriptFeeder>(script.actions);
    AutoplayBot* bot = addAutoplayBot(world, options, /*windowed=*/false);
    bool outcomeReported = false;
    // A campaign runs until the bot ends it (every level ends on its clock at the latest).
    const long frames = options.frames.value_or(
        options.autoplayCampaign ? std::numeric_limits<long>::max() : kDefaultFrames);
    long frame = 0;
    for (; frame < frames; ++frame) {
        feeder->setFrame(frame);
        if (feeder->quitsAt(frame)) {
            // Play the actions before the quit (a dump at the same frame), then stop.
            world.input().beginFrame();
            feeder->beginFrame(world);
            break;
        }
        world.runFrame(options.dt);
        if (bot && options.reportMemory) {
            const bool outcome = !bot->outcome().empty();
            if (outcome && !outcomeReported) {
                reportMemory();
            }
            outcomeReported = outcome;
        }
        if (world.services().quitRequested) {
            ++frame;
            break;
        }
    }
    if (options.dumpState && !writeStateDump(world, frame, *options.dumpState)) {
        return 1;
    }
    return feeder->dumpFailed() || (bot && bot->campaignFailed()) ? 1 : 0;
}
