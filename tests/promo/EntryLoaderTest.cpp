/*
 * Runs the loaders against a local test server and checks what they take from a feed, show and
 * store. A test serves a feed and its pictures, builds the strip or the panels, and lets the world
 * run until loading completes or settles. It then compares the journal of delivered entries, the
 * log, the picture containers and the files in the data directory.
 */
#include "promo/EntryLoader.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDecoder.h"
#include "tests/platform/image/PictureBytes.h"
#include "tests/promo/PromoFixture.h"

namespace {

using Lines = std::vector<std::string>;
using EntryLoader = PromoTest;

TEST_F(EntryLoader, ALongListGivesOnlyItsFirstEntriesUpToTheCap) {
    std::vector<nlohmann::json> buttons;
    for (char tag = 'A'; tag < 'A' + 20; ++tag) {
        buttons.push_back(entry(tag));
    }
    serve("/feed.json", feedOf(buttons, {}));
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));
    // Completion alone would not show a late request for an entry past the cap, so loading is left
    // to settle before the counts are read.
    settle();

    ASSERT_EQ(kMaxEntriesPerList, 16u);
    EXPECT_EQ(journal.size(), 16u);
    // Tags run from A, so index 15 is P, the last entry taken, and Q is the first one left out.
    EXPECT_EQ(journal.back(), "strip:15:P");
    EXPECT_EQ(strip->someClass.size(), 16u);
    EXPECT_EQ(strip->count, 20.0f); // what the list holds, as the feed gave it
    EXPECT_EQ(requestsFor("/pic/Q"), 0);
    EXPECT_TRUE(logged("promotion feed: the \"buttons\" list has 20 entries; only the first 16 "
                       "are taken"));
}

TEST_F(EntryLoader, AnExitListLongerThanThePanelNeverCompletesWhateverItsLength) {
    std::vector<nlohmann::json> exits;
    // Forty entries exceed the cap of 16, and 16 still exceeds the panel's 4 buttons, so cutting
    // the list does not make it fit.
    for (char tag = 'A'; tag < 'A' + 40; ++tag) {
        exits.push_back(entry(tag));
    }
    serve("/main.json", feedOf({}, {}));
    serve("/exit.json", feedOf({}, exits));
    makePanels(server.url("/main.json"), server.url("/exit.json"), /*exitButtons=*/4);
    // The completion flag is expected to stay false, so there is no condition to wait for as in
    // the other tests.
    settle();
    EXPECT_EQ(journal, (Lines{"exit:0:A", "exit:1:B", "exit:2:C", "exit:3:D"}));
    EXPECT_FALSE(JSON_Interstitials::exitInterstitialinitialized);
}

// A 2048 x 1024 picture is kept, and stored, at the size it is shown at: 256 x 128, 128 kB
// where the whole picture would take 8 MB.
TEST_F(EntryLoader, AHugePictureIsKeptAndStoredAtTheSizeItIsShownAt) {
    useEngineCodec();
    const auto jpeg = picture_bytes::flatJpeg(2048, 1024, 200, 40, 40);
    serve("/pic/big.jpg", std::string(jpeg.begin(), jpeg.end()));
    serve("/feed.json", nlohmann::json{{"buttons",
                                        {{{"image", "/pic/big.jpg"},
                                          {"filename", "/big.jpg"},
                                          {"link", "https://store.example/big"}}}}}
                            .dump());
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));

    const Picture& picture = *imageContainer::instance->images[0];
    EXPECT_EQ(picture.image->width, 256);
    EXPECT_EQ(picture.image->height, 128);
    // The shown rectangle must follow the reduced size: 2048 and 1024 are both divided by 8, which
    // keeps the shape. At 4 bytes a pixel that is 131072 bytes.
    EXPECT_EQ(picture.rectMax, eng::Vec2(256.0f, 128.0f));
    // The source is one flat colour with red 200; JPEG is lossy, so a few steps of difference are
    // allowed.
    EXPECT_NEAR(picture.image->pixels[0], 200, 4);
    const auto stored = picture_cache::read(dataDir / "big.jpg");
    ASSERT_TRUE(stored);
    const auto back = eng::decodePicture(std::string_view(*stored), "stored");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 256);
    EXPECT_EQ(back->height, 128);
}

// A file under a picture's name may be of any size (a planted one of gigabytes): past the
// picture cap it is refused without being read, and downloaded again like a damaged one.
TEST_F(EntryLoader, AStoredFileAboveThePictureCapIsRefusedUnreadAndReplaced) {
    // The two sizes sit on either side of the limit: 8388609 bytes is refused by size alone, while
    // exactly 8388608 is still read and fails as a picture. The reason in the log tells the two
    // paths apart.
    struct Case {
        char tag;
        std::uintmax_t size;
        const char* reason;
    };
    const Case cases[] = {
        {'A', eng::kMaxPictureBytes + 1, "(it is larger than 8388608 bytes)"},
        {'B', eng::kMaxPictureBytes, "(not a picture)"}, // read, and found to be no picture
    };
    std::vector<nlohmann::json> buttons;
    for (const Case& c : cases) {
        const auto file = dataDir / ("game" + std::string(1, c.tag) + ".jpg");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the file is resized.
        std::ofstream(file) << "garbage";
        std::filesystem::resize_file(file, c.size); // sparse: nothing is written
        buttons.push_back(entry(c.tag));
    }
    serve("/feed.json", feedOf(buttons, {}));
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));
    for (const Case& c : cases) {
        const std::string name = "game" + std::string(1, c.tag) + ".jpg";
        EXPECT_TRUE(logged("stored promotion picture unreadable " + std::string(c.reason) +
                           ", downloading it again: " + (dataDir / name).string()))
            << name;
        // Whatever the reason for refusal, the downloaded picture must now be stored under the
        // same name.
        EXPECT_EQ(*picture_cache::read(dataDir / name), "JPG 4x3 " + std::string(1, c.tag));
    }
}

} // namespace
