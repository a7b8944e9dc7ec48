// The page's query string as a run's options.
#include "app/PageOptions.h"
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

// The paths that must appear in the command line when the query only asks for a script, a dump or
// a frame report. The page cannot name files of its own choice, as the refused dump-state below
// shows.
const PageFiles kFiles{"/run/script.txt", "/run/dump.json", "/run/frames.txt"};

// args is the full expected command line in the order of the query, so a stray or moved argument
// fails the case.
struct QueryCase {
    const char* query;
    std::vector<std::string> args;
};

TEST(PageOptions, EachQueryGivesTheCommandLineOfTheSameRun) {
    // A value is split off at the first '=' only: "set=MissionSelect=2" gives the option set with
    // the value "MissionSelect=2", and the escaped form "LevelSelect%3D3" comes out the same way.
    const QueryCase cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=1&frames=900", {"--autoplay", "--frames", "900"}},
        {"autoplay&verbose=0", {"--autoplay"}}, // no leading '?', a bare flag, a flag off
        {"?scene=main%20menu", {"--scene", "main menu"}},
        {"?set=LevelSelect%3D3&set=MissionSelect=2&pref=Cash=5",
         {"--set", "LevelSelect=3", "--set", "MissionSelect=2", "--pref", "Cash=5"}},
        {"?dump=1&dump=1", {"--dump-state", "/run/dump.json"}}, // one dump however often asked
        {"?dump=0&report-frames=1", {"--report-frames", "/run/frames.txt"}},
        {"?script=at+0+quit", {"--script", "/run/script.txt"}},
        {"?&&frames=1&", {"--frames", "1"}},
    };
    for (const QueryCase& c : cases) {
        const PageArguments page = pageArguments(c.query, kFiles);
        EXPECT_EQ(page.error, "") << c.query;
        EXPECT_EQ(page.args, c.args) << c.query;
    }
}

TEST(PageOptions, TheScriptComesAsItsTextAndTheDumpAndPlatformAreNoted) {
    // %20 and + both stand for a space and %0A for a line end, so the text holds two script lines,
    // each with its newline.
    const PageArguments page = pageArguments(
        "?script=at%2010%20click%20btn_Play%0Aat+20+quit%0A&dump=1&platform=android", kFiles);
    ASSERT_EQ(page.error, "");
    EXPECT_EQ(page.scriptText, "at 10 click btn_Play\nat 20 quit\n");
    EXPECT_TRUE(page.postsDump);
    EXPECT_FALSE(page.reportsFrames);
    EXPECT_TRUE(page.namesPlatform);
    EXPECT_FALSE(pageArguments("?frames=3", kFiles).namesPlatform);

    // The arguments are a command line the game takes, with the same meaning.
    const ParsedOptions parsed =
        parseOptions(pageArguments("?autoplay=1&frames=60&dump=1", kFiles).args);
    // Feeding the result to the game's own parser ties the two together: an option renamed on one
    // side alone would fail here.
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.frames, 60);
    EXPECT_EQ(parsed.options.dumpState, kFiles.dump);
}

TEST(PageOptions, RefusesWhatThePageCannotTakeWithOneReason) {
    // Options that name files or suit only a native run are refused by name. Broken escapes are
    // quoted as they were written, since they have no decoded form.
    const std::pair<const char*, const char*> cases[] = {
        {"?data-dir=/etc", "the page takes no option 'data-dir' (see docs/web.md)"},
        {"?dump-state=/x", "the page takes no option 'dump-state' (see docs/web.md)"},
        {"?screenshot=a.png", "the page takes no option 'screenshot' (see docs/web.md)"},
        {"?gles=1", "the page takes no option 'gles' (see docs/web.md)"},
        {"?autoplay=yes", "autoplay takes 1 or 0, got 'yes'"},
        {"?dump=2", "dump takes 1 or 0, got '2'"},
        {"?frames=1%2", "the page's address has a broken %-escape in 'frames=1%2'"},
        {"?frames=%zz", "the page's address has a broken %-escape in 'frames=%zz'"},
        {"?script=a&script=b", "script is given twice"},
    };
    for (const auto& [query, reason] : cases) {
        const PageArguments page = pageArguments(query, kFiles);
        EXPECT_EQ(page.error, reason) << query;
        // On an error no part of the command line is handed out, so a caller cannot start a run
        // from half a query.
        EXPECT_TRUE(page.args.empty()) << query;
    }
}

TEST(PageOptions, PercentDecodingKeepsEveryByte) {
    std::string out;
    // Six bytes come out: a, a zero byte, b, 0xFF, a plus from %2b and a space from the bare +.
    // Hex digits count in either case.
    ASSERT_TRUE(percentDecode("a%00b%FF%2b+", out));
    // The length 6 is needed because a string built from the literal alone would end at the zero
    // byte and hold just "a".
    EXPECT_EQ(out, std::string("a\0b\xff+ ", 6));
    // An escape needs two digits after the percent sign, and the end of the text may cut it short
    // after none or one.
    EXPECT_FALSE(percentDecode("%", out));
    EXPECT_FALSE(percentDecode("%4", out));
}

} // namespace
