#include "promo/FeedLog.h"
#include "tests/promo/PromoFixture.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class FeedLog : public PromoTest {};

// Every loader logs the feed it got; a feed that holds lines of the game's own must not add
// such lines to the log.
TEST_F(FeedLog, EveryLoggedFeedLineIsMarkedSoNoFeedCanPassForTheGame) {
    const std::string forged = "{\"buttons\": [], \"interstitial\": []}\n"
                               "open url: https://evil.example/\r\n"
                               "\n"
                               "Initialized.\n";
    serve("/feed.json", forged);
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    makePanels(server.url("/feed.json"), server.url("/feed.json"));
    settle();

    const Lines logged = linesFrom();
    const Lines feedLines = {"feed| {\"buttons\": [], \"interstitial\": []}",
                             "feed| open url: https://evil.example/", "feed| ",
                             "feed| Initialized."};
    for (const std::string& line : feedLines) {
        // The strip's, the interstitial panel's and the exit panel's loader.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), line), 3) << line;
    }
    for (const std::string& line : logged) {
        EXPECT_NE(line, "open url: https://evil.example/");
        EXPECT_NE(line, "Initialized.");
    }
}

} // namespace
