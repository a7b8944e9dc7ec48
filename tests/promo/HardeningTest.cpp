/*
 * Gives a promotion strip broken, oversized and misleading answers and checks what it binds, which
 * files it leaves on disk and that saved progress survives. Each table row names a path and, where
 * that path is /feed.json, the function that builds its body; the parameterized test serves it,
 * runs the strip, then walks the root folder. By then the fixture's constructor has put the
 * pictures the feeds point at on the server and two known values in the store. A separate test
 * takes links, which are bound as they come and refused when opened.
 */
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"
#include "platform/store/SqliteStore.h"
#include "tests/promo/PromoFixture.h"

#include <functional>

namespace {

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A linear congruential generator with a fixed seed fills the buffer, four bytes to a pixel, so
// the picture is the same in each run. Unsigned overflow wraps by definition, and the top eight
// bits are taken because the low bits of such a generator repeat after short periods.
eng::RgbaImage noise(int side) {
    eng::RgbaImage image{side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    std::uint32_t state = 12345;
    for (auto& byte : image.pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

// A JPEG whose frame header claims 60000 x 60000 pixels.
std::string jpegClaimingHugeSize() {
    std::string jpeg = asText(eng::encodeJpeg(noise(8)));
    // Counted from the marker FF C0, bytes 5 and 6 hold the height and 7 and 8 the width, high
    // byte first. The encoder has to write a baseline frame for this marker to exist. The
    // compressed data still describes 8 x 8 pixels, while a decoder that believed the header would
    // need 60000 x 60000 x 4 bytes, about 14.4 GB.
    const std::size_t frame = jpeg.find("\xFF\xC0", 0, 2);
    jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(0xEA); // 60000 = 0xEA60
    jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(0x60);
    return jpeg;
}

nlohmann::json game(std::string image, std::string filename, std::string link) {
    return {
        {"image", std::move(image)}, {"filename", std::move(filename)}, {"link", std::move(link)}};
}
std::string buttons(std::vector<nlohmann::json> entries) {
    return nlohmann::json{{"buttons", std::move(entries)}}.dump();
}
// The picture and link are good ones, so the outcome of a row depends on the file name alone;
// withPicture does the reverse.
std::string withName(std::string filename) {
    return buttons({game("/pic/ok.jpg", std::move(filename), "https://store.example/ok")});
}
std::string withPicture(std::string image) {
    return buttons({game(std::move(image), "/shown.jpg", "https://store.example/ok")});
}

// One hostile case: what the strip's feed address answers, and what may come of it.
struct Row {
    const char* name;
    std::string path;                  // the feed's path on the server
    // Empty in the rows that ask for another path; the test then leaves /feed.json unserved.
    std::function<std::string()> feed; // served at /feed.json
    // A refused file name does not cost the entry its place, a failed picture does: the name of
    // 10000 characters expects 1 bound with nothing stored, the truncated JPEG expects 0.
    std::size_t bound;                 // entries that get bound
    // An upper limit: a file outside this set fails the test, a listed one that is absent does
    // not.
    std::set<std::string> stored;      // pictures that may appear in the data folder
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"MalformedJson",
     "/feed.json",
     [] { return std::string(R"({"buttons": [{"image": )"); },
     0,
     {}},
    {"Nested100000Deep",
     "/feed.json",
     [] { return "{\"buttons\":" + std::string(100000, '[') + std::string(100000, ']') + "}"; },
     0,
     {}},
    {"WrongMemberTypes",
     "/feed.json",
     [] { return std::string(R"({"buttons": [{"image": 1, "filename": ["a"], "link": {}}]})"); },
     0,
     {}},
    {"NulInNames",
     "/feed.json",
     [] {
         return std::string(R"({"\u0000": 1, "buttons": [{"image": "/pic/ok.jpg",)"
                            R"( "filename": "/a\u0000b.jpg", "link": "https://s.example/a"}]})");
     },
     1,
     {}},
    {"FeedOf50MB", "/huge", nullptr, 0, {}},
    {"FeedTricklingAByteASecond", "/trickle", nullptr, 0, {}},
    {"Status404", "/missing", nullptr, 0, {}},
    {"Status500", "/broken", nullptr, 0, {}},
    {"RedirectToFile", "/to-file", nullptr, 0, {}},
    {"RedirectToFtp", "/to-ftp", nullptr, 0, {}},
    {"FileNameClimbingUp", "/feed.json", [] { return withName("../x.jpg"); }, 1, {"x.jpg"}},
    {"FileNameAbsolute", "/feed.json", [] { return withName("/etc/x"); }, 1, {"x"}},
    {"FileNameWithBackslashes", "/feed.json", [] { return withName("..\\x"); }, 1, {"x"}},
    {"FileNameWithDotDots", "/feed.json", [] { return withName("a/../../x"); }, 1, {"x"}},
    {"FileNameOf10000Characters",
     "/feed.json",
     [] { return withName(std::string(10000, 'x')); },
     1,
     {}},
    {"FileNameWithNul", "/feed.json", [] { return withName(std::string("x\0.jpg", 6)); }, 1, {}},
    {"PictureAddressOfAFile",
     "/feed.json",
     [] { return withPicture("file:///etc/passwd"); },
     0,
     {}},
    {"PictureClaiming60000Square",
     "/feed.json",
     [] { return withPicture("/pic/huge.jpg"); },
     0,
     {}},
    {"TruncatedJpeg", "/feed.json", [] { return withPicture("/pic/cut.jpg"); }, 0, {}},
    {"PngDisguisedAsJpeg",
     "/feed.json",
     [] { return withPicture("/pic/png.jpg"); },
     1,
     {"shown.jpg"}},
    {"TextDisguisedAsPicture", "/feed.json", [] { return withPicture("/pic/text.png"); }, 0, {}},
};

class Hardening : public PromoTest, public ::testing::WithParamInterface<Row> {
protected:
    Hardening() {
        // The pictures served below are real JPEG and PNG data, so the engine's codec has to be in
        // use before a strip decodes them.
        useEngineCodec();
        world.services().store = eng::openProgressStore(dataDir);
        world.store().setInt("CashPref", 345);
        world.store().setInt("LevelOpen", 7);
        const std::string jpeg = asText(eng::encodeJpeg(noise(64)));
        serve("/pic/ok.jpg", jpeg);
        // The header is whole and still claims 64 x 64, but the data ends halfway.
        serve("/pic/cut.jpg", jpeg.substr(0, jpeg.size() / 2));
        serve("/pic/huge.jpg", jpegClaimingHugeSize());
        serve("/pic/png.jpg", asText(eng::encodePng(noise(16))));
        serve("/pic/text.png", "this is not a picture\n");
    }
};

TEST_P(Hardening, GameRunsOnStoresOnlyPicturesKeepsProgress) {
    const Row& row = GetParam();
    if (row.feed) {
        serve("/feed.json", row.feed());
    }
    JSON_D* strip = makeStrip(server.url(row.path));
    strip->ShowAdIcons();
    settle();
    frames(10); // and the game goes on

    EXPECT_EQ(strip->someClass.size(), row.bound);
    // A strip that bound nothing must not report itself complete. For rows that bind an entry the
    // flag is left open.
    EXPECT_FALSE(strip->initialized && row.bound == 0);
    // The walk starts at the root, above the data folder, so a name that climbed out of that
    // folder but stayed below the root would be found here.
    for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
        if (file.is_directory()) {
            EXPECT_EQ(file.path(), dataDir);
            continue;
        }
        const std::string name = file.path().filename().string();
        // The prefix also covers the side files SQLite may keep next to its database, such as
        // progress.db-wal.
        if (file.path().parent_path() == dataDir && name.starts_with("progress.db")) {
            continue;
        }
        EXPECT_EQ(file.path().parent_path(), dataDir) << file.path();
        EXPECT_TRUE(row.stored.contains(name)) << name.substr(0, 60);
    }
    EXPECT_EQ(world.store().getInt("CashPref"), 345);
    EXPECT_EQ(world.store().getInt("LevelOpen"), 7);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(HostileFeeds, Hardening, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// What a bound button would open: nothing but web and store addresses.
TEST_F(PromoTest, HostileLinksAreBoundButNeverOpened) {
    // The last link has a web scheme and a host but raw spaces, so a check of the scheme alone
    // would let it through; "-a" could be read as an option by a program it was handed to.
    const char* links[] = {"javascript:alert(1)", "file:///etc/passwd", "smb://host/x", "-a",
                           "https://store.example/with spaces"};
    std::vector<nlohmann::json> entries;
    for (const char* link : links) {
        entries.push_back({{"image", "/pic/A"}, {"filename", "/a.jpg"}, {"link", link}});
    }
    serve("/feed.json", nlohmann::json{{"buttons", entries}}.dump());
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    // Stopping here matters: with no records bound, the loop below would pass without checking a
    // link.
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));
    for (const parseJSON& record : strip->someClass) {
        EXPECT_FALSE(world.services().urls->open(record.link)) << record.link;
    }
}

} // namespace
