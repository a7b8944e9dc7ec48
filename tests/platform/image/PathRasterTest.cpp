#include "platform/image/PathRaster.h"

#include <gtest/gtest.h>

namespace {

using eng::PathRaster;
using eng::Vec2;
namespace path = eng::path;

float total(const PathRaster& r) {
    float sum = 0.0f;
    for (int y = 0; y < r.side(); ++y) {
        for (int x = 0; x < r.side(); ++x) {
            sum += r.coverage(x, y);
        }
    }
    return sum;
}

TEST(PathRaster, EdgesCoverTheirShareOfEachPixel) {
    // An 8-pixel mask: a rectangle whose left and right edges fall inside pixels 1 and 6.
    PathRaster r(8);
    r.fill(path::rect({1.25f / 8.0f, 0.0f}, {6.5f / 8.0f, 1.0f}));
    const struct {
        int x;
        float covered;
    } cases[] = {{0, 0.0f}, {1, 0.75f}, {2, 1.0f}, {5, 1.0f}, {6, 0.5f}, {7, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(r.coverage(c.x, 3), c.covered, 1e-4f);
    }
    // Rows: the top edge at a quarter of pixel row 2 is sampled four times down the pixel.
    PathRaster rows(8);
    rows.fill(path::rect({0.0f, 2.25f / 8.0f}, {1.0f, 1.0f}));
    EXPECT_NEAR(rows.coverage(4, 1), 0.0f, 1e-4f);
    EXPECT_NEAR(rows.coverage(4, 2), 0.75f, 1e-4f);
    EXPECT_NEAR(rows.coverage(4, 3), 1.0f, 1e-4f);
}

TEST(PathRaster, OverlappingFillsAddUpWhateverTheirTurnAndCutsClearWhatTheyCover) {
    // Two squares, one drawn the other way round: their overlap is covered once, not cancelled.
    PathRaster r(16);
    r.fill(path::rect({0.0f, 0.0f}, {0.75f, 0.75f}));
    std::vector<Vec2> reversed = path::rect({0.25f, 0.25f}, {1.0f, 1.0f});
    std::reverse(reversed.begin(), reversed.end());
    r.fill(reversed);
    EXPECT_FLOAT_EQ(r.coverage(8, 8), 1.0f);
    EXPECT_NEAR(total(r), 256.0f - 2 * 16.0f, 1e-2f);

    // A ring: a disc with a smaller disc cut from it, then a dot filled in the hole again.
    PathRaster ring(64);
    ring.fill(path::circle({0.5f, 0.5f}, 0.45f));
    ring.cut(path::circle({0.5f, 0.5f}, 0.3f));
    EXPECT_FLOAT_EQ(ring.coverage(32, 32), 0.0f) << "the hole is clear";
    EXPECT_FLOAT_EQ(ring.coverage(32, 6), 1.0f) << "the band is solid";
    EXPECT_FLOAT_EQ(ring.coverage(1, 1), 0.0f) << "the corner is outside";
    ring.fill(path::circle({0.5f, 0.5f}, 0.1f));
    EXPECT_FLOAT_EQ(ring.coverage(32, 32), 1.0f);
}

TEST(PathRaster, ShapesPastTheEdgeAreClippedAndDegenerateOnesDrawNothing) {
    PathRaster r(8);
    r.fill(path::rect({-1.0f, -1.0f}, {0.5f, 2.0f}));
    EXPECT_NEAR(total(r), 32.0f, 1e-3f);
    PathRaster empty(8);
    empty.fill({{0.1f, 0.1f}, {0.9f, 0.9f}});
    empty.fill({});
    EXPECT_FLOAT_EQ(total(empty), 0.0f);
    const eng::RgbaImage image = r.image();
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.pixels[3], 255) << "covered: opaque white";
    EXPECT_EQ(image.pixels[7 * 4 + 3], 0) << "uncovered: clear";
}

TEST(PathRaster, ARoundedRectangleKeepsItsCornersClearAndItsSidesStraight) {
    PathRaster r(32);
    r.fill(path::roundedRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.25f));
    EXPECT_FLOAT_EQ(r.coverage(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(r.coverage(31, 31), 0.0f);
    EXPECT_FLOAT_EQ(r.coverage(0, 16), 1.0f);
    EXPECT_FLOAT_EQ(r.coverage(16, 0), 1.0f);
    // The area of a square less its four corners' share: 1 - (4 - pi) r^2.
    EXPECT_NEAR(total(r) / (32.0f * 32.0f), 1.0f - (4.0f - 3.14159f) * 0.0625f, 0.01f);
}

} // namespace
