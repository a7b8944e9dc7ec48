/*
 * Drives the strip's loader from ShowAdIcons to its last bound entry and compares its log, the
 * journal of bindings, the stored files and the requests the server saw. A test serves a feed,
 * makes a strip, calls ShowAdIcons and then lets frames run, with runUntil where the strip should
 * complete and settle where it may not. The downloaded feed and the picture container are shared
 * beyond a single strip, so a later strip can build from what an earlier one fetched. Tests that
 * make several strips rely on this or reset it.
 */
#include "tests/promo/PromoFixture.h"

namespace {

using Lines = std::vector<std::string>;

class StripLoader : public PromoTest {
protected:
    // Two strip entries and an empty panel list. It is a member so that a test can replace it,
    // which has to happen before the feed is served.
    std::string feed = feedOf({entry('A'), entry('B')}, {});
};

TEST_F(StripLoader, DownloadsFeedAndPicturesStoresThemAndBindsEveryEntryInOrder) {
    serve("/feed.json", feed);
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));

    // "Initialized." stands before the last link line because completion is noted during the last
    // entry's turn, not after it. The feed has no line breaks, so it takes a single log line.
    EXPECT_EQ(linesFrom(),
              (Lines{"Downloading Success", "feed| " + feed, "Downloading from the web",
                     "Games Linkshttps://store.example/gameA", "Downloading from the web",
                     "Initialized.", "Games Linkshttps://store.example/gameB"}));
    // Each journal item gives the list, the position in it and the tag of the picture bound there.
    EXPECT_EQ(journal, (Lines{"strip:0:A", "strip:1:B"}));
    EXPECT_EQ(strip->count, 2.0f);
    ASSERT_EQ(strip->someClass.size(), 2u);
    EXPECT_EQ(strip->someClass[1].link, "https://store.example/gameB");
    EXPECT_TRUE(strip->someClass[1].image);
    EXPECT_EQ(strip->someClass[1].name, "");
    EXPECT_TRUE(imageContainer::jsonDownloaded);
    EXPECT_EQ(JSON_D::JsonContent, feed);

    // Each picture is stored as JPEG under its plain file name, and named by its picture.
    const auto& pictures = imageContainer::instance->images;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->file, (dataDir / "gameA.jpg").string());
    // The far corner equals the size of the test picture, 4 x 3, with the pivot at the origin.
    EXPECT_EQ(pictures[0]->rectMax, eng::Vec2(4.0f, 3.0f));
    EXPECT_EQ(pictures[0]->pivot, eng::Vec2(0.0f, 0.0f));
    EXPECT_EQ(*picture_cache::read(dataDir / "gameB.jpg"), "JPG 4x3 B");
}

TEST_F(StripLoader, AFeedOfSeveralLinesIsLoggedOneLineAtATime) {
    serve("/feed.json", "{\r\n  \"buttons\": [],\n  \"interstitial\": []\n}\n");
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    // Waits for log lines and not for completion, since an empty button list never sets
    // initialized. Five are needed: the success line and four feed lines. The carriage return is
    // dropped with its line feed, and the final line break adds no empty line.
    ASSERT_TRUE(runUntil([&] { return linesFrom().size() >= 5; }));
    const Lines lines = linesFrom();
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"Downloading Success", "feed| {", "feed|   \"buttons\": [],",
                     "feed|   \"interstitial\": []", "feed| }"}));
}

TEST_F(StripLoader, ALaterBuildInTheRunNeedsNoRequestAndBindsAtOnce) {
    serve("/feed.json", feed);
    JSON_D* first = makeStrip(server.url("/feed.json"));
    first->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return first->initialized; }));
    // The count so far is kept and the journal emptied, so the checks below see the second strip's
    // work alone.
    const auto asked = server.paths().size();
    journal.clear();

    JSON_D* second = makeStrip(server.url("/feed.json"));
    second->ShowAdIcons();
    EXPECT_TRUE(second->initialized); // no wait anywhere: built within the call
    EXPECT_EQ(journal, (Lines{"strip:0:A", "strip:1:B"}));
    EXPECT_FALSE(second->someClass[0].image); // reused from the container
    // Gives a request that was wrongly started the time to reach the server before the count is
    // compared.
    frames(2);
    EXPECT_EQ(server.paths().size(), asked);
}

TEST_F(StripLoader, StoredPicturesAreReadFromTheDeviceWhateverTheirAddressSays) {
    // The lowercase tags tell these copies from the served pictures, whose tags are uppercase, so
    // the journal shows where each picture came from.
    std::ofstream(dataDir / "gameA.jpg") << "JPG 2x2 a";
    std::ofstream(dataDir / "gameB.jpg") << "JPG 2x2 b";
    missingPictures = {'A', 'B'}; // the addresses changed and no longer answer
    serve("/feed.json", feed);
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));

    const std::string device = "Loading from the device" + dataDir.string();
    // The first two log lines, for the download and the feed's text, are skipped.
    EXPECT_EQ(linesFrom(2), (Lines{device, "Games Linkshttps://store.example/gameA", device,
                                   "Initialized.", "Games Linkshttps://store.example/gameB"}));
    EXPECT_EQ(journal, (Lines{"strip:0:a", "strip:1:b"}));
    EXPECT_EQ(requestsFor("/pic/"), 0);
}

TEST_F(StripLoader, AnInterruptedBuildIsFinishedByTheNextReusingWhatItGot) {
    feed = feedOf({entry('A'), entry('B'), entry('C'), entry('D'), entry('E')}, {});
    serve("/feed.json", feed);
    // The loader works in order and stops at C, so D and E are not reached in the first build.
    missingPictures = {'C'};
    JSON_D* first = makeStrip(server.url("/feed.json"));
    first->ShowAdIcons();
    settle();
    EXPECT_FALSE(first->initialized);
    EXPECT_EQ(journal, (Lines{"strip:0:A", "strip:1:B"}));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "gameC.jpg")); // a failure stores nothing
    world.destroy(&first->gameObject());
    frames(1);

    missingPictures.clear();
    journal.clear();
    JSON_D* second = makeStrip(server.url("/feed.json"));
    second->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return second->initialized; }));
    EXPECT_EQ(journal, (Lines{"strip:0:A", "strip:1:B", "strip:2:C", "strip:3:D", "strip:4:E"}));
    // Over both builds A is fetched once and then reused, C is asked for twice because its first
    // answer failed, and E is first asked for by the second build.
    EXPECT_EQ(requestsFor("/pic/A"), 1);
    EXPECT_EQ(requestsFor("/pic/C"), 2);
    EXPECT_EQ(requestsFor("/pic/E"), 1);
}

TEST_F(StripLoader, ALoaderStopsWithItsComponentKeepingThePicturesItHas) {
    feed = feedOf({entry('A'), entry('B'), entry('C')}, {});
    serve("/feed.json", feed);
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    // Catches the loader between entries: A is in the container, B and C are still to come.
    ASSERT_TRUE(runUntil([&] { return imageContainer::instance->images.size() == 1; }));
    // Hidden at once (its removal waits for the end of the next frame), as a scene change does.
    strip->gameObject().setActive(false);
    world.destroy(&strip->gameObject());
    settle();
    // The container does not belong to the strip, so A stays in it after the strip is gone, and
    // the lack of a second picture shows that the loader stopped.
    EXPECT_EQ(imageContainer::instance->images.size(), 1u);
    EXPECT_EQ(journal, (Lines{"strip:0:A"}));
}

TEST_F(StripLoader, WithoutNetworkItSaysSoTriesAFrameLaterAndBuildsNothing) {
    reachable = false;
    JSON_D* strip = makeStrip("http://127.0.0.1:1/feed.json"); // nothing listens there
    strip->ShowAdIcons();
    // The notice is logged within the call itself, before a frame runs. It does not cancel the
    // download, whose failure adds the second line after settle.
    EXPECT_EQ(linesFrom(), (Lines{"No Internet"}));
    settle();
    const Lines lines = linesFrom();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("Downloading Failed with errorCouldn't connect")) << lines[1];
    // Because this flag stays false, the next strip sends a request instead of building from a
    // feed it does not have.
    EXPECT_FALSE(imageContainer::jsonDownloaded);
    EXPECT_TRUE(journal.empty());

    // The next build asks again.
    reachable = true;
    serve("/feed.json", feed);
    JSON_D* again = makeStrip(server.url("/feed.json"));
    again->ShowAdIcons();
    EXPECT_TRUE(runUntil([&] { return again->initialized; }));
}

// Faults in the feed end the loader where they are met; what was bound stays bound.
TEST_F(StripLoader, FeedFaultsEndTheLoaderKeepingWhatWasBound) {
    struct Case {
        const char* name;
        std::string feed;
        Lines bound;
    };
    // A good entry A precedes each faulty entry in the table, so the journal can show that it
    // stays bound. The number 42 must end the loader like a missing link, not be turned into text.
    nlohmann::json noLink = entry('B');
    noLink.erase("link");
    nlohmann::json numberLink = entry('B');
    numberLink["link"] = 42;
    const Case cases[] = {
        {"empty list", feedOf({}, {}), {}},
        {"not JSON", "{\"buttons\": [", {}},
        {"no list", R"({"interstitial": []})", {}},
        {"list of the wrong kind", R"({"buttons": {"image": "x"}})", {}},
        {"entry not an object", feedOf({entry('A'), 7}, {}), {"strip:0:A"}},
        {"member missing", feedOf({entry('A'), noLink}, {}), {"strip:0:A"}},
        {"member of the wrong kind", feedOf({entry('A'), numberLink}, {}), {"strip:0:A"}},
        {"deep nesting",
         "{\"buttons\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         {}},
        {"top level a list", "[1, 2]", {}},
    };
    for (const Case& c : cases) {
        // Without these resets a case could run on the feed, pictures or journal of the one
        // before. The data folder is not emptied, so A may later come from the device, with the
        // same tag.
        shared_state::resetAll();
        imageContainer::instance->images.clear();
        journal.clear();
        serve("/feed.json", c.feed);
        JSON_D* strip = makeStrip(server.url("/feed.json"));
        strip->ShowAdIcons();
        settle();
        EXPECT_EQ(journal, c.bound) << c.name;
        EXPECT_FALSE(strip->initialized) << c.name;
        world.destroy(&strip->gameObject());
    }
}

} // namespace
