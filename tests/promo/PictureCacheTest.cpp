#include "promo/PictureCache.h"

#include <gtest/gtest.h>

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
        {"/etc/x", std::nullopt},        // no picture: could be any of the game's own files
        {"/progress.db", std::nullopt},  // the progress store
        {"/kolvaran.log", std::nullopt}, // the log
        {std::string(10000, 'a') + ".jpg", std::nullopt},
        {std::string(251, 'a') + ".jpg", std::string(251, 'a') + ".jpg"}, // 255 bytes
        {std::string(252, 'a') + ".jpg", std::nullopt},
        {std::string("a\0b.jpg", 7), std::nullopt},
        {"a\nb.jpg", std::nullopt},
        {"a\x7f.jpg", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_cache::plainFileName(c.filename), c.plain) << c.filename.substr(0, 40);
    }
    EXPECT_EQ(picture_cache::cachePath("/data", "/sub/a.jpg"),
              std::filesystem::path("/data/a.jpg"));
}

} // namespace
