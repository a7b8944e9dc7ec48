#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

eng::Material withPattern(eng::MaterialPattern pattern) {
    eng::Material m;
    m.width = m.height = 64;
    m.pattern = pattern;
    m.across = m.down = 4;
    m.line = 0.3f;
    m.roughness = 0.8f;
    return m;
}

std::uint8_t alphaAt(const eng::RgbaImage& image, int x, int y) {
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

// Every pattern paints the same pixels from the same seed (the city looks the same on every
// machine and in every run) and other ones from another seed.
TEST(Material, PaintsTheSamePixelsForTheSameSeedAndOthersForAnother) {
    for (auto pattern : {eng::MaterialPattern::Noise, eng::MaterialPattern::Stripes,
                         eng::MaterialPattern::Tiles, eng::MaterialPattern::WindowGrid}) {
        eng::Material m = withPattern(pattern);
        const eng::RgbaImage first = eng::paintMaterial(m);
        ASSERT_TRUE(first.valid());
        EXPECT_EQ(eng::paintMaterial(m).pixels, first.pixels) << int(pattern);
        m.seed += 1;
        EXPECT_NE(eng::paintMaterial(m).pixels, first.pixels) << int(pattern);
    }
}

// The grain repeats with the picture: one period on, the same value, so a surface laid out
// in metres shows no seam where its picture starts again.
TEST(Material, NoiseRepeatsWithoutASeam) {
    for (float x : {0.0f, 0.3f, 5.7f}) {
        for (float y : {0.0f, 2.2f, 5.9f}) {
            EXPECT_FLOAT_EQ(eng::tilingNoise(x, y, 6, 3), eng::tilingNoise(x + 6.0f, y, 6, 3));
            EXPECT_FLOAT_EQ(eng::tilingNoise(x, y, 6, 3), eng::tilingNoise(x, y + 6.0f, 6, 3));
        }
    }
}

// Only the glass of a window grid is ranked for glowing, and the ranks spread over the whole
// range: a building that lights a share of its windows lights about that share.
TEST(Material, WindowGridRanksItsGlassOnlyAndSpreadsTheRanks) {
    eng::Material m = withPattern(eng::MaterialPattern::WindowGrid);
    m.width = m.height = 256;
    m.across = m.down = 16;
    const eng::RgbaImage image = eng::paintMaterial(m);
    const int cell = 16;
    // The middle of each window's left pane, and the wall at each cell's corner.
    int below[3] = {0, 0, 0}; // ranks under a quarter, a half, three quarters
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            EXPECT_EQ(alphaAt(image, i * cell, j * cell), 255) << "wall " << i << ", " << j;
            const std::uint8_t rank = alphaAt(image, i * cell + cell / 3, j * cell + cell / 2);
            EXPECT_LT(rank, 255) << "glass " << i << ", " << j;
            for (int k = 0; k < 3; ++k) {
                below[k] += rank < 255 * (k + 1) / 4 ? 1 : 0;
            }
        }
    }
    EXPECT_NEAR(below[0], 64, 20);
    EXPECT_NEAR(below[1], 128, 24);
    EXPECT_NEAR(below[2], 192, 20);
    // Nothing else is ranked.
    eng::Material tiles = withPattern(eng::MaterialPattern::Tiles);
    const eng::RgbaImage plain = eng::paintMaterial(tiles);
    for (std::size_t a = 3; a < plain.pixels.size(); a += 4) {
        ASSERT_EQ(plain.pixels[a], 255);
    }
}

TEST(MaterialLibrary, ANameStandsForOneMaterialForTheRun) {
    eng::MaterialLibrary library;
    eng::Material brick = withPattern(eng::MaterialPattern::Tiles);
    EXPECT_TRUE(library.define("brick", brick));
    eng::Material other = brick;
    other.seed = 99;
    EXPECT_FALSE(library.define("brick", other));
    ASSERT_NE(library.find("brick"), nullptr);
    EXPECT_EQ(library.find("brick")->seed, brick.seed);
    EXPECT_EQ(library.find("stone"), nullptr);
}

} // namespace
