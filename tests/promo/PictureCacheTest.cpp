#include "promo/PictureCache.h"
#include "platform/PrintableText.h"
#include "promo/EntryLoader.h"
#include "promo/PictureShare.h"
#include "tests/promo/PromoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PictureCache, OnlyThePlainFileNameOfAPictureNamesAFileInTheDataFolder) {
    struct Case {
        std::string filename;
        std::optional<std::string> plain;
    };
    const Case cases[] = {
        {"/game1.jpg", "game1.jpg"},
        {"game1.jpg", "game1.jpg"}, // with or without the separator: one file
        {"/a/b/c/game1.JPG", "game1.JPG"},
        {"../x.jpg", "x.jpg"},
        {"/etc/x.png", "x.png"},
        {"..\\x.jpeg", "x.jpeg"},
        {"a/../../x.jpg", "x.jpg"},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"/.", std::nullopt},
        {"a/..", std::nullopt},
        {"/etc/x", "x"},
        {"/progress.db", std::nullopt},  // the progress store
        {"/kolvaran.log", std::nullopt}, // the log
        {std::string(10000, 'a') + ".jpg", std::nullopt},
        {std::string(251, 'a') + ".jpg", std::string(251, 'a') + ".jpg"}, // 255 bytes
        {std::string(252, 'a') + ".jpg", std::nullopt},
        {std::string("a\0b.jpg", 7), std::nullopt},
        {"a\nb.jpg", std::nullopt},
        {"a\x7f.jpg", std::nullopt},
        {"a\x85.jpg", std::nullopt}, // not UTF-8 (no feed can hold it: the reader refuses it)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_cache::plainFileName(c.filename), c.plain) << c.filename.substr(0, 40);
    }
    EXPECT_EQ(picture_cache::cachePath("/data", "/sub/a.jpg"),
              std::filesystem::path("/data/a.jpg"));
}

class StoredNames : public PromoTest {};

// Every entry's picture goes through the strip's loader twice, as in two runs of the game on
// one device: a name that names a file is downloaded once and then read from the device, any
// other is downloaded in both runs; the game's own files in the folder stay as they were.
TEST_F(StoredNames, APictureIsStoredUnderAnyPlainNameButTheGamesOwnAndUnsafeOnes) {
    struct Case {
        std::string filename;
        std::string stored; // empty: the name names no file
    };
    const std::string longest = std::string(251, 'n') + ".jpg";  // 255 bytes, the most a name has
    const std::string shortest = std::string(238, 's') + ".jpg"; // 242 bytes
    const Case cases[] = {
        {"/game1.jpg", "game1.jpg"},
        {"/game2", "game2"}, // no picture ending: stored all the same
        {"/game3.webp", "game3.webp"},
        {"/progress.db.jpg", "progress.db.jpg"}, // not the store, only like it
        {"/kolvaran.jpg", "kolvaran.jpg"},
        {"/caf\u00e9.jpg", "caf\u00e9.jpg"}, // letters beyond ASCII are names like others
        {"/\u5c0f\u6e38\u620f.png", "\u5c0f\u6e38\u620f.png"},
        {"/" + longest, longest},
        {"/" + shortest, shortest},
        {"/" + std::string(252, 'l') + ".jpg", ""}, // 256 bytes: no file system takes it
        {"/progress.db", ""},
        {"/progress.db-wal", ""},
        {"/progress.db-shm", ""},
        {"/progress.db-journal", ""},
        {"/Progress.DB", ""}, // the store where letter case is ignored
        {"/kolvaran.log", ""},
        {"/kolvaran.log.1", ""}, // the log's earlier file
        {"/KOLVARAN.LOG.2", ""},
        {"/navmesh-0123456789abcdef.bin", ""},
        {"/.hidden.jpg", ""},
        {"/.write-1-0.part", ""}, // a write's temporary file
        {"/..", ""},
        {"/a\u0085.jpg", ""}, // C1: next line
        {"/a\u009b.jpg", ""}, // C1: control sequence introducer
        {"/a\u202e.jpg", ""}, // right-to-left override
        {"/a\u2066.jpg", ""}, // left-to-right isolate
        {"/a\u200f.jpg", ""}, // right-to-left mark
        {"/a\u061c.jpg", ""}, // Arabic letter mark
        {"/a\u2028.jpg", ""}, // line separator
        {"/a\tb.jpg", ""},
    };
    const std::string tags = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    ASSERT_LE(std::size(cases), tags.size());

    // The game's own files, as earlier runs left them.
    const char* own[] = {"progress.db",  "progress.db-wal", "progress.db-shm",
                         "kolvaran.log", "kolvaran.log.1",  "navmesh-0123456789abcdef.bin"};
    for (const char* name : own) {
        std::ofstream(dataDir / name) << "own";
    }
    // In feeds of at most as many entries as a list takes.
    std::vector<std::string> feeds;
    for (std::size_t first = 0; first < std::size(cases); first += kMaxEntriesPerList) {
        std::vector<nlohmann::json> entries;
        for (std::size_t i = first; i < std::min(first + kMaxEntriesPerList, std::size(cases));
             ++i) {
            entries.push_back(entry(tags[i], cases[i].filename));
        }
        feeds.push_back("/feed" + std::to_string(feeds.size()) + ".json");
        serve(feeds.back(), feedOf(entries, {}));
    }
    for (int run = 0; run < 2; ++run) {
        for (const std::string& feed : feeds) {
            shared_state::resetAll();
            imageContainer::instance->images.clear();
            PictureShare::of(world).clear();
            JSON_D* strip = makeStrip(server.url(feed));
            strip->ShowAdIcons();
            ASSERT_TRUE(runUntil([&] { return strip->initialized; })) << "run " << run << feed;
            world.destroy(&strip->gameObject());
            frames(1);
        }
    }

    std::set<std::string> expected(std::begin(own), std::end(own));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int downloads = c.stored.empty() ? 2 : 1;
        EXPECT_EQ(requestsFor(std::string("/pic/") + tags[i]), downloads)
            << eng::printable(c.filename).substr(0, 40);
        if (!c.stored.empty()) {
            expected.insert(c.stored);
        }
    }
    std::set<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(dataDir)) {
        found.insert(file.path().filename().string());
    }
    EXPECT_EQ(found, expected);
    for (const char* name : own) {
        std::string text;
        std::ifstream(dataDir / name) >> text;
        EXPECT_EQ(text, "own") << name;
    }
}

} // namespace
