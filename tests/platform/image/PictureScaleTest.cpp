#include "platform/image/PictureScale.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureScale, FittedSizeKeepsProportionsAndNeverGrows) {
    struct Case {
        int width, height, side;
        eng::PictureSize fitted;
    };
    const Case cases[] = {
        {64, 64, 256, {64, 64}},       // fits: as it is
        {256, 256, 256, {256, 256}},   // exactly the square
        {257, 100, 256, {256, 100}},   // one pixel over
        {4096, 4096, 256, {256, 256}}, // the hostile feed's picture
        {4096, 1024, 256, {256, 64}},  {1000, 3000, 256, {85, 256}},
        {16384, 2, 256, {256, 1}},     // a thin line keeps a row
        {4096, 4096, 0, {4096, 4096}}, // no square: no scaling
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::fittedSize(c.width, c.height, c.side), c.fitted)
            << c.width << " x " << c.height << " in " << c.side;
    }
}

TEST(PictureScale, ShrinkingAveragesEverySourcePixelOnce) {
    // 4 x 2: two 2 x 2 blocks, one of 0/40/80/120 and one white; shrunk to 2 x 1.
    eng::RgbaImage image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
    const std::uint8_t left[4] = {0, 40, 80, 120};
    const int at[4] = {0, 1, 4, 5}; // the left block's pixels in row order
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 4; ++c) {
            image.pixels[std::size_t(at[k]) * 4 + std::size_t(c)] = left[k];
        }
    }
    const eng::RgbaImage small = eng::shrunkTo(image, {2, 1});
    ASSERT_TRUE(small.valid());
    EXPECT_EQ(small.pixels, (std::vector<std::uint8_t>{60, 60, 60, 60, 255, 255, 255, 255}));

    // A size that is the image's own, or larger, gives the image back untouched.
    EXPECT_EQ(eng::shrunkTo(image, {4, 2}).pixels, image.pixels);
    EXPECT_EQ(eng::shrunkTo(image, {8, 4}).width, 4);
}

} // namespace
