/*
 * Checks which addresses the opener accepts, what it logs, and how settings read from JSON files
 * replace values set earlier. Two of the tests read results from the log, whose lines and echo
 * switch are shared between tests. They turn echo off, clear the lines just before the action,
 * compare what was written, and turn echo on at the end.
 */
#include "platform/outside/Settings.h"
#include "platform/outside/UrlOpener.h"
#include "tests/platform/WorldFixture.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(UrlOpener, OpensOnlyWebAndStoreAddresses) {
    struct Case {
        const char* address;
        bool openable;
    };
    // The scheme matches in either case, but a scheme with nothing after it is refused.
    const Case cases[] = {
        {"https://www.example.org/page", true},
        {"HTTP://example.org", true},
        {"market://details?id=org.example.game", true},
        {"itms-apps://apps.example.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},      // a space would split the argument
        {"https://example.org/\n--help", false}, // control characters
        {"-https://example.org", false},         // never an option of the opener
        {"$(reboot)https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::UrlOpener::isOpenable(c.address), c.openable) << c.address;
    }
}

TEST(UrlOpener, LogsWhatItOpensAndWhatItRefuses) {
    eng::Log::setEcho(false);
    eng::Log::clearLines();
    // With launching off, open still returns true for an accepted address and logs it.
    eng::UrlOpener opener(/*launch=*/false);
    EXPECT_TRUE(opener.open("https://example.org/x"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    ASSERT_EQ(eng::Log::lines().size(), 2u);
    EXPECT_EQ(eng::Log::lines()[0], "open url: https://example.org/x");
    EXPECT_NE(eng::Log::lines()[1].find("refused"), std::string::npos);
    eng::Log::setEcho(true);
}

TEST(Settings, FileOverridesDefaultsAndBadFilesChangeNothing) {
    eng::Log::setEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "kolvaran-settings-test";
    // This makes the parent folder too, which the file streams below need because they don't
    // create folders.
    std::filesystem::create_directories(dir / "a-folder.json");
    eng::Settings settings;
    settings.set("socialPage", "https://default.example");
    settings.set("videoChannel", "https://video.example");

    // The unnamed stream closes at the end of the statement, so the text is written out before
    // loadFile reads it.
    std::ofstream(dir / "good.json") << R"({"socialPage": "https://mine.example", "n": 3})";
    EXPECT_TRUE(settings.loadFile(dir / "good.json"));
    EXPECT_EQ(settings.get("socialPage"), "https://mine.example");
    EXPECT_FALSE(settings.has("n")); // not a string: ignored

    std::ofstream(dir / "bad.json") << "{\"videoChannel\": \"x\",\n  }"; // a comma too many
    std::ofstream(dir / "list.json") << R"(["socialPage"])";
    const std::pair<const char*, std::string> bad[] = {
        {"bad.json", " is not valid JSON (syntax error at line 2, column 3); using the defaults"},
        {"list.json", " is not a JSON object; using the defaults"},
        {"missing.json", " (No such file or directory); using the defaults"},
        {"a-folder.json", " (it is a folder); using the defaults"},
    };
    for (const auto& [name, ending] : bad) {
        SCOPED_TRACE(name);
        eng::Log::clearLines();
        EXPECT_FALSE(settings.loadFile(dir / name));
        ASSERT_EQ(eng::Log::lines().size(), 1u);
        EXPECT_TRUE(eng::Log::lines()[0].ends_with(ending)) << eng::Log::lines()[0];
        // One settings object serves every pass. bad.json names a videoChannel before its syntax
        // error, and the old value must still stand, so a failed file is not applied even in part.
        EXPECT_EQ(settings.get("socialPage"), "https://mine.example");
        EXPECT_EQ(settings.get("videoChannel"), "https://video.example");
    }
    std::filesystem::remove_all(dir);
    eng::Log::setEcho(true);
}

} // namespace
