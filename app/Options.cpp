/*
 * Turns the command line's words into an Options, or into a one-line reason for refusing them.
 * parseOptions walks the words once, and each option that needs a value takes the following word
 * through the `value` helper. Checks that involve two options, and the defaults the bot brings,
 * wait until the loop is over, so the order of options does not matter to them. Scene names,
 * shared state fields and their values are passed on unchecked; prepareWorld resolves them later.
 */
#include "app/Options.h"

#include "core/Campaign.h"
#include "platform/FromChars.h"
#include "platform/Time.h"

namespace {

// True only when the number takes up the whole text, so "60fps" is no number, and neither is the
// empty text that "KEY=" leaves for --pref.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = eng::fromChars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

// Splits "KEY=VALUE"; false without '=' or with an empty key.
bool splitAssignment(const std::string& text, std::string& key, std::string& value) {
    // The first '=' divides the text, so a value may hold more of them: "A=b=c" gives the key "A"
    // and the value "b=c". An empty value is let through.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

constexpr int kSmallestWindow = 64;
constexpr int kLargestWindow = 16384;

} // namespace

std::string usage() {
    return "usage: kolvaran [options]\n"
           "  --help                 this text\n"
           "  --verbose              every log line on the console, not only warnings and errors\n"
           "  --headless             no window and no sound device; a fixed frame step\n"
           "  --autoplay             the bot plays the level (default scene: levels)\n"
           "  --autoplay-campaign    the bot plays levels 1 to 20 in order; exits 1 if one is "
           "lost\n"
           "  --autoplay-casual SEED the bot plays like a casual player; SEED picks the try\n"
           "  --autoplay-keys        the bot plays with the arrow keys, S and Enter alone\n"
           "  --report-memory        with the bot, headless: the resident memory after each level\n"
           "  --scene NAME|INDEX     the first scene (default: build index 0)\n"
           "  --frames N             run N frames, then exit\n"
           "  --dt SECONDS           the fixed frame step of a headless run (default 1/60, at most "
           "0.1);\n"
           "                         a window run given it steps that time, for pictures that "
           "match\n"
           "  --data-dir DIR         where the progress store and the log live\n"
           "  --pref KEY=INT         store a progress value before the first scene (repeatable)\n"
           "  --set FIELD=VALUE      set a shared game state field (repeatable)\n"
           "  --platform android|desktop  the platform the game believes it runs on\n"
           "  --script FILE          an input script (see docs/headless.md)\n"
           "  --dump-state FILE      write the state as JSON at exit\n"
           "  --screenshot FILE      with --frames: a PNG of the window after the last frame\n"
           "  --report-frames FILE   a window run writes each frame's time in ms to FILE, one a "
           "line,\n"
           "                         and prints the median, p90 and p99 at exit\n"
           "  --gles                 an OpenGL ES 3.0 context instead of OpenGL 3.3\n"
           "  --fullscreen           start in fullscreen\n"
           "  --width N, --height N  the window size\n"
           "  --settings FILE        a settings file: a JSON object of addresses and identifiers\n"
           "  --setting KEY=VALUE    override one setting (repeatable)\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // The result is copied with whatever options were read before the failure, so a caller has to
    // look at the error before the options.
    auto fail = [&](std::string reason) {
        result.error = std::move(reason);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word whatever it looks like, leading dashes included, and moves i onto
        // it, so the loop's next turn starts after the value. At the end of the line it returns
        // false and leaves i and `out` alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--autoplay-campaign") {
            // The campaign, casual and keys options each set autoplay too, so the checks after the
            // loop can ask for that one flag.
            o.autoplay = true;
            o.autoplayCampaign = true;
        } else if (arg == "--autoplay-casual") {
            unsigned seed = 0;
            if (!value(v) || !parseNumber(v, seed)) {
                return fail("--autoplay-casual needs a seed, a whole number 0 or more");
            }
            o.autoplay = true;
            // Optional, so that seed 0 still counts as a casual player asked for.
            o.autoplayCasual = seed;
        } else if (arg == "--autoplay-keys") {
            o.autoplay = true;
            o.autoplayKeys = true;
        } else if (arg == "--report-memory") {
            o.reportMemory = true;
        } else if (arg == "--scene") {
            if (!value(o.scene) || o.scene.empty()) {
                return fail("--scene needs a scene name or build index");
            }
        } else if (arg == "--frames") {
            long n = 0;
            // Zero passes here and means a run of no frames. A missing --frames leaves the
            // optional empty instead, and a headless run then picks its own length: 600 frames, or
            // no practical limit for a campaign.
            if (!value(v) || !parseNumber(v, n) || n < 0) {
                return fail("--frames needs a whole number of frames, 0 or more");
            }
            o.frames = n;
        } else if (arg == "--dt") {
            double dt = 0;
            // The engine clamps every frame to its longest step; a longer --dt would run the
            // game slower than the script's frames say, without a word.
            const double longest = eng::Time{}.maximumDeltaTime;
            // Written as a negated range so that a NaN, which fails every comparison, is refused
            // too; `dt <= 0.0 || dt > longest` would let it through.
            if (!value(v) || !parseNumber(v, dt) || !(dt > 0.0 && dt <= longest)) {
                return fail("--dt needs a frame step in seconds, above 0 and at most 0.1 (the "
                            "engine's longest frame)");
            }
            o.dt = dt;
            // Kept apart from dt, whose default is a valid step: the value alone could not tell a
            // --dt of 1/60 from none.
            o.fixedStep = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return fail("--data-dir needs a folder");
            }
            o.dataDir = v;
        } else if (arg == "--pref") {
            std::string key, text;
            int n = 0;
            if (!value(v) || !splitAssignment(v, key, text) || !parseNumber(text, n)) {
                return fail("--pref needs KEY=INTEGER, got '" + v + "'");
            }
            // Repeats are all kept in the order given, and prepareWorld stores them in that order,
            // so the last one for a key is written last.
            o.prefs.emplace_back(key, n);
        } else if (arg == "--set") {
            std::string key, text;
            if (!value(v) || !splitAssignment(v, key, text)) {
                return fail("--set needs FIELD=VALUE, got '" + v + "'");
            }
            o.sets.emplace_back(key, text);
        } else if (arg == "--settings") {
            if (!value(v) || v.empty()) {
                return fail("--settings needs a file");
            }
            o.settingsFile = v;
        } else if (arg == "--setting") {
            std::string key, text;
            if (!value(v) || !splitAssignment(v, key, text)) {
                return fail("--setting needs KEY=VALUE, got '" + v + "'");
            }
            // Overrides go on top of the settings file wherever they stand on the command line,
            // since prepareWorld loads the file first and then sets these.
            o.settings.emplace_back(key, text);
        } else if (arg == "--platform") {
            if (!value(v) || (v != "android" && v != "desktop")) {
                return fail("--platform needs android or desktop");
            }
            // Only two names get this far, so whatever is not android is desktop.
            o.platform =
                v == "android" ? eng::RuntimePlatform::Android : eng::RuntimePlatform::Desktop;
        } else if (arg == "--script") {
            if (!value(v) || v.empty()) {
                return fail("--script needs a file");
            }
            o.script = v;
        } else if (arg == "--dump-state") {
            if (!value(v) || v.empty()) {
                return fail("--dump-state needs a file");
            }
            o.dumpState = v;
        } else if (arg == "--width" || arg == "--height") {
            int n = 0;
            // Shared by both options; the bounds are included, so 64 and 16384 pass and 63 does
            // not.
            if (!value(v) || !parseNumber(v, n) || n < kSmallestWindow || n > kLargestWindow) {
                return fail(arg + " needs a size in pixels from " +
                            std::to_string(kSmallestWindow) + " to " +
                            std::to_string(kLargestWindow) + ", got '" + v + "'");
            }
            (arg == "--width" ? o.width : o.height) = n;
        } else if (arg == "--gles") {
            o.gles = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) {
                return fail("--screenshot needs a file");
            }
            o.screenshot = v;
        } else if (arg == "--report-frames") {
            if (!value(v) || v.empty()) {
                return fail("--report-frames needs a file");
            }
            o.reportFrames = v;
        } else {
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    // A missing --frames counts as 0 here, so it is refused the same way as "--frames 0".
    if (o.screenshot && o.frames.value_or(0) < 1) {
        return fail(
            "--screenshot needs --frames N, 1 or more (the picture is taken after frame N)");
    }
    if (o.reportMemory && !o.autoplay) {
        return fail("--report-memory needs --autoplay or --autoplay-campaign");
    }
    // The bot plays a level: without a first scene it starts on the level scene.
    if (o.autoplay && o.scene.empty()) {
        o.scene = campaign::scene::kLevel;
    }
    // The bot starts on level 1 (a campaign: where the level screen starts mission 1); a --set
    // of its own may start it further on. Level 0 would be a level without enemies.
    if (o.autoplayCampaign) {
        // Put in front because prepareWorld assigns the fields in order and the last one stands.
        // With "--set LevelSelect=5" the list becomes MissionSelect=1, LevelSelect=1,
        // LevelSelect=5, and LevelSelect ends at 5; appended, the defaults would undo the user's
        // choice.
        o.sets.insert(o.sets.begin(), {{"MissionSelect", "1"}, {"LevelSelect", "1"}});
    } else if (o.autoplay) {
        o.sets.insert(o.sets.begin(), {"LevelSelect", "1"});
    }
    return result;
}
