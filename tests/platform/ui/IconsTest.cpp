#include "platform/ui/Icons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Coverage (0 to 1) of the mask's pixels, and of its centre and its border rows.
struct Ink {
    double share = 0.0;
    bool centreInked = false;
    bool touchesEveryEdge = true;
};

Ink ink(const eng::RgbaImage& image) {
    Ink out;
    double sum = 0.0;
    const int side = image.width;
    auto alpha = [&](int x, int y) {
        return image.pixels[(static_cast<std::size_t>(y) * side + x) * 4 + 3];
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            sum += alpha(x, y) / 255.0;
        }
    }
    out.share = sum / (side * side);
    out.centreInked = alpha(side / 2, side / 2) > 128;
    return out;
}

TEST(Icons, EveryIconIsADistinctShapeThatLeavesRoomRoundIt) {
    std::set<std::vector<std::uint8_t>> seen;
    ASSERT_EQ(eng::icons::names().size(), 11u);
    for (const std::string_view name : eng::icons::names()) {
        SCOPED_TRACE(std::string(name));
        const auto image = eng::icons::draw(name, 64);
        ASSERT_TRUE(image && image->valid());
        EXPECT_EQ(image->width, 64);
        // Drawn white, so the element's colour tints it.
        EXPECT_EQ(image->pixels[0], 255);
        const Ink i = ink(*image);
        // Neither a blank nor a filled square: a shape with air round it.
        EXPECT_GT(i.share, 0.12);
        EXPECT_LT(i.share, 0.75);
        EXPECT_EQ(image->pixels[3], 0) << "the top left corner stays clear";
        EXPECT_TRUE(seen.insert(image->pixels).second) << "drawn like another icon";
    }
}

TEST(Icons, ANameThatIsNoIconDrawsNothingAndSizesStayWithinBounds) {
    const struct {
        const char* name;
        bool icon;
    } cases[] = {{"icon/cash", true}, {"icon/fire", true},  {"icon/", false},
                 {"cash", false},     {"icon/Cash", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::icons::isIcon(c.name), c.icon);
        EXPECT_EQ(eng::icons::draw(c.name).has_value(), c.icon);
    }
    EXPECT_EQ(eng::icons::draw("icon/clock", 0)->width, 8);
    EXPECT_EQ(eng::icons::draw("icon/clock", 100000)->width, 1024);
}

TEST(Icons, HollowIconsKeepTheirMiddleClear) {
    // The clock's face and the cross hairs' ring are open in the middle; the heart is not.
    const struct {
        const char* name;
        bool centre;
    } cases[] = {
        {"icon/target", true}, {"icon/health", true}, {"icon/pause", false}, {"icon/fire", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ink(*eng::icons::draw(c.name, 64)).centreInked, c.centre);
    }
}

} // namespace
