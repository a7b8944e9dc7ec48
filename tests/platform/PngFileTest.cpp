/*
 * Writes a small picture to a temporary directory, reads it back, and checks that broken, missing
 * and empty input is refused.
 */
#include "platform/render/PngFile.h"

#include "WorldFixture.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(PngFile, RoundTripsPixelsAndRefusesBadFiles) {
    eng::Log::setEcho(false);
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::RgbaImage image{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        // The 24 bytes run from 0 to 230, all different, so swapped channels or rows would show.
        image.pixels.push_back(static_cast<std::uint8_t>(i * 10));
    }
    ASSERT_TRUE(eng::writePng(dir / "a.png", image));
    const auto back = eng::readPng(dir / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);

    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_FALSE(eng::readPng(dir / "bad.png"));
    EXPECT_FALSE(eng::readPng(dir / "missing.png"));
    EXPECT_FALSE(eng::writePng(dir / "empty.png", eng::RgbaImage{}));
    std::filesystem::remove_all(dir);
    eng::Log::setEcho(true);
}

} // namespace
