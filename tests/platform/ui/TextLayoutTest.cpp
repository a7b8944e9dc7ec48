// Text through FreeType and fontconfig: the CJK font is found and glyphs are really drawn.
#include "platform/ui/TextLayout.h"
#include "platform/ui/FontLibrary.h"
#include "tests/platform/ui/UiFixture.h"

#include <set>

using eng::Vec2;
using eng::Vec4;

namespace {

// One font library for the file: opening fonts is the slow part.
eng::FontLibrary& fonts() {
    // Built on first use and shared from then on, so its atlas and glyph count depend on which
    // tests ran before. Tests that count glyphs or choose families make a library of their own.
    static eng::FontLibrary library;
    return library;
}

// Counts the atlas pixels of a glyph that are more than half covered. The glyph must come from the
// shared library, as its place is looked up in that library's atlas.
int inkOf(const eng::PlacedGlyph& g) {
    const eng::GlyphAtlas& atlas = fonts().atlas();
    int ink = 0;
    for (int y = int(g.atlasMin.y); y < int(g.atlasMax.y); ++y) {
        for (int x = int(g.atlasMin.x); x < int(g.atlasMax.x); ++x) {
            ink += atlas.pixels[std::size_t(y * atlas.width + x)] > 128 ? 1 : 0;
        }
    }
    return ink;
}

// Lays text out at a fixed 28 pixels with the shared library, so the results can be passed to
// `inkOf`.
eng::TextLayoutResult lay(const std::string& text, Vec2 boxMin, Vec2 boxMax,
                          eng::TextAlign align = eng::TextAlign::Left, bool wrap = true) {
    eng::TextStyle style;
    style.pixelSize = 28;
    style.align = align;
    style.wrap = wrap;
    return eng::layoutText(fonts(), text, boxMin, boxMax, style);
}

TEST(TextLayoutTest, ChineseLabelsAreLaidOutWithRealGlyphsOfTheCjkFont) {
    ASSERT_TRUE(fonts().ready());
    ASSERT_FALSE(fonts().chain().empty());
    // The front of the chain is the font tried first, so this test needs that font installed on
    // the machine.
    EXPECT_EQ(fonts().chain().front(), "WenQuanYi Micro Hei");

    for (const std::string text : {"关卡7", "消灭城市里的所有机器人           "}) {
        SCOPED_TRACE(text);
        const std::size_t characters = eng::decodeUtf8(text).size();
        // The second text has 11 Chinese characters and 11 trailing spaces: 22 decoded characters,
        // but only 11 glyphs.
        const std::size_t visible = text == "关卡7" ? 3 : 11; // spaces leave no ink
        ASSERT_EQ(characters, text == "关卡7" ? 3u : 22u);
        const eng::TextLayoutResult laid = lay(text, {0, 0}, {1000, 100});
        ASSERT_EQ(laid.glyphs.size(), visible);
        // Places in the atlas, not on the screen: a character that occurs twice should point at
        // the same spot, and two different ones never should.
        std::set<std::pair<float, float>> places;
        float lastX = -1.0f;
        for (const eng::PlacedGlyph& g : laid.glyphs) {
            // Checked apart from the ink, since the box shown for a missing character is a drawn
            // shape too.
            EXPECT_FALSE(g.missing) << std::hex << std::uint32_t(g.codepoint);
            EXPECT_GT(inkOf(g), 20) << std::hex << std::uint32_t(g.codepoint);
            EXPECT_GT(g.min.x, lastX); // left to right
            lastX = g.min.x;
            places.insert({g.atlasMin.x, g.atlasMin.y});
        }
        const std::u32string chars = eng::decodeUtf8(text);
        std::set<char32_t> distinct(chars.begin(), chars.end());
        // Spaces place no glyph, so they have no spot in the atlas to compare with.
        distinct.erase(U' ');
        EXPECT_EQ(places.size(), distinct.size()); // one atlas place per distinct character
        EXPECT_EQ(laid.lines, 1);
    }
}

TEST(TextLayoutTest, GlyphsAreRasterisedOnlyWhenFirstNeeded) {
    // A fresh library, because the counts below only hold if nothing has been drawn with it
    // before.
    eng::FontLibrary own;
    ASSERT_TRUE(own.ready());
    EXPECT_EQ(own.glyphCount(), 0u);
    eng::TextStyle style;
    eng::layoutText(own, "关卡关卡", {0, 0}, {500, 50}, style);
    // Four characters but two distinct ones, so two glyphs; laying them out again at the same size
    // adds none.
    EXPECT_EQ(own.glyphCount(), 2u);
    eng::layoutText(own, "关卡", {0, 0}, {500, 50}, style);
    EXPECT_EQ(own.glyphCount(), 2u);
    style.pixelSize = 40; // another size is another glyph
    eng::layoutText(own, "关", {0, 0}, {500, 50}, style);
    EXPECT_EQ(own.glyphCount(), 3u);
}

TEST(TextLayoutTest, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    // Each byte that cannot be decoded gives one replacement character and decoding goes on at the
    // next byte, so the three bytes of the surrogate give three. The "b" after \xFF stands in a
    // literal of its own because a hex escape would otherwise take it as another digit.
    const Case cases[] = {
        {"a\xE5\x85\xB3z", U"a关z"},
        {"\xFF"
         "b",
         U"\uFFFDb"},                            // not a lead byte
        {"\xE5\x85", U"\uFFFD\uFFFD"},           // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::decodeUtf8(c.bytes), c.chars) << c.bytes;
    }
}

TEST(TextLayoutTest, AlignmentAndWrappingKeepTextInItsBox) {
    // The box is 400 wide and 300 high, so its middle is at (300, 150).
    const Vec2 lo{100.0f, 0.0f}, hi{500.0f, 300.0f};
    const auto left = lay("Play", lo, hi, eng::TextAlign::Left);
    const auto centre = lay("Play", lo, hi, eng::TextAlign::Center);
    const auto right = lay("Play", lo, hi, eng::TextAlign::Right);
    ASSERT_EQ(left.glyphs.size(), 4u);
    // The tolerance is there because a glyph's ink need not begin exactly where its space on the
    // line does.
    EXPECT_NEAR(left.glyphs.front().min.x, 100.0f, 4.0f);
    EXPECT_NEAR(right.glyphs.back().max.x, 500.0f, 4.0f);
    EXPECT_NEAR((centre.glyphs.front().min.x + centre.glyphs.back().max.x) * 0.5f, 300.0f, 3.0f);
    // Middle alignment: the ink sits about the box's middle line.
    EXPECT_NEAR((centre.glyphs.front().min.y + centre.glyphs.front().max.y) * 0.5f, 150.0f, 8.0f);

    const std::string briefing = "Destroy every robot in the city before the time runs out";
    const auto wrapped = lay(briefing, {0, 0}, {300, 400});
    EXPECT_GE(wrapped.lines, 3);
    for (const auto& g : wrapped.glyphs) {
        EXPECT_LE(g.max.x, 300.0f) << char(g.codepoint);
    }
    // With wrapping off the text stays on one line, even where it runs past the box.
    EXPECT_EQ(lay(briefing, {0, 0}, {300, 400}, eng::TextAlign::Left, false).lines, 1);
    EXPECT_EQ(lay("one\ntwo", {0, 0}, {300, 400}).lines, 2);
    // Chinese breaks between any two characters.
    const auto cjk = lay("消灭城市里的所有机器人", {0, 0}, {120, 400});
    // At about 28 pixels each, four characters (112) fit into 120, so eleven need three lines
    // although there is no space to break at.
    EXPECT_GE(cjk.lines, 3);
    for (const auto& g : cjk.glyphs) {
        EXPECT_LE(g.max.x, 120.0f);
    }
}

TEST(TextLayoutTest, UnknownFamiliesFallBackAndMissingCharactersShowAsABox) {
    // fontconfig answers every request with something; only the exact family counts, so a
    // family that is not installed drops out and the system's Chinese sans-serif font serves.
    eng::FontLibrary own({"No Such Family"});
    ASSERT_TRUE(own.ready());
    const std::vector<std::string> chain = own.chain();
    // One entry: the unknown family is left out rather than kept in front of the fallback.
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_NE(chain.front(), "No Such Family");

    // A private-use character no font has: the empty box, with an advance, not a gap.
    const eng::GlyphInfo* box = fonts().glyph(U'\U0010FFFD', 28);
    // Even a character without a glyph gives a usable entry, marked as missing.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->missing);
    EXPECT_GT(box->advance, 0.0f);
    // The counterpart at the same size: a character the font does have must not carry the mark.
    const eng::GlyphInfo* known = fonts().glyph(U'关', 28);
    ASSERT_NE(known, nullptr);
    EXPECT_FALSE(known->missing);
}

class LabelDrawTest : public UiTest {};

TEST_F(LabelDrawTest, DrawListCarriesTheLabelsGlyphsInItsColourAtTheWindowsScale) {
    const Vec4 gold{1.0f, 0.8f, 0.1f, 1.0f};
    build([&] {
        eng::Text* title = eng::ui::createLabel(world, canvas(), "levelNoText", "关卡7", 30.0f);
        title->color = gold;
    });
    // Draws the label for a window of the given size and returns its tallest glyph in window
    // pixels, checking source, colour and atlas coordinates on the way.
    const auto glyphHeight = [&](Vec2 window) {
        const eng::UiDrawList& list = ui->drawList(world, window);
        EXPECT_NE(list.atlas, nullptr);
        float tallest = 0.0f;
        int glyphs = 0;
        for (const eng::UiQuad& q : list.quads) {
            // The label is the only thing on the canvas, so every quad in the list has to be one
            // of its glyphs.
            EXPECT_EQ(q.source, eng::UiQuad::Source::Glyphs);
            EXPECT_EQ(q.color, gold);
            EXPECT_GE(q.uvMin.x, 0.0f);
            EXPECT_LE(q.uvMax.x, 1.0f);
            EXPECT_LE(q.uvMax.y, 1.0f);
            tallest = std::max(tallest, q.max.y - q.min.y);
            ++glyphs;
        }
        EXPECT_EQ(glyphs, 3);
        return tallest;
    };
    const float small = glyphHeight({1280.0f, 720.0f});
    const float large = glyphHeight({2560.0f, 1440.0f});
    // Twice the window gives twice the height; the margin leaves room for rounding when glyphs are
    // drawn at each size.
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
}

} // namespace
