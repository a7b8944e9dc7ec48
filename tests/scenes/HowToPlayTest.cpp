// The how-to-play text, laid out as the panel draws it at the window shapes a player meets: it
// names every key the level takes, fits its box, and no line holds a single word.
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"
#include "scenes/LevelScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

eng::FontLibrary& fonts() {
    static eng::FontLibrary library;
    return library;
}

// The words of each laid-out line. Spaces leave no ink and every other character
// does, so the glyphs follow the words in order; a glyph left of the one before starts a line.
std::vector<std::vector<std::string>> wordsPerLine(const std::string& text,
                                                   const eng::TextLayoutResult& laid) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream words(text);
    std::string word;
    std::size_t glyph = 0;
    float lastX = -1.0f;
    while (words >> word) {
        const std::size_t length = eng::decodeUtf8(word).size();
        if (glyph + length > laid.glyphs.size()) {
            ADD_FAILURE() << "fewer glyphs than characters at \"" << word << "\"";
            break;
        }
        const float x = laid.glyphs[glyph].min.x;
        if (lines.empty() || x < lastX) {
            lines.emplace_back();
        }
        lines.back().push_back(word);
        lastX = laid.glyphs[glyph + length - 1].min.x;
        glyph += length;
    }
    return lines;
}

TEST(HowToPlay, TheTextWrapsInItsBoxWithoutALoneWordAtEveryWindowShape) {
    ASSERT_TRUE(fonts().ready());
    const struct {
        const char* shape;
        eng::Vec2 window;
    } windows[] = {{"4:3", {1024.0f, 768.0f}},
                   {"16:9", {1280.0f, 720.0f}},
                   {"16:9 full HD", {1920.0f, 1080.0f}},
                   {"19.5:9", {2340.0f, 1080.0f}}};
    const std::string text = how_to_play::kText;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.shape);
        // As the label is drawn: its box and its type scaled with the canvas.
        const float scale = eng::UiLayout::scaleFor(w.window);
        const eng::Vec2 boxMin{100.0f, 100.0f};
        const eng::Vec2 boxMax = boxMin + how_to_play::kBox * scale;
        eng::TextStyle style;
        style.pixelSize = std::max(1, int(std::lround(how_to_play::kFontSize * scale)));
        const eng::TextLayoutResult laid = eng::layoutText(fonts(), text, boxMin, boxMax, style);

        const auto lines = wordsPerLine(text, laid);
        EXPECT_GE(lines.size(), 6u) << "a line for each thing to do";
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_GE(lines[k].size(), 2u)
                << "line " << k + 1 << " of " << lines.size() << ": " << lines[k].front();
        }
        for (const eng::PlacedGlyph& g : laid.glyphs) {
            EXPECT_FALSE(g.missing);
            EXPECT_GE(g.min.x, boxMin.x - 1.0f);
            EXPECT_LE(g.max.x, boxMax.x + 1.0f);
            EXPECT_GE(g.min.y, boxMin.y - 1.0f);
            EXPECT_LE(g.max.y, boxMax.y + 1.0f);
        }
    }
}

TEST(HowToPlay, TheTextNamesEveryKeyTheLevelTakes) {
    const std::string text = how_to_play::kText;
    for (const char* key : {"arrow keys", "with S ", "1 (bike), 2 (car) or 3", "Space", "Shift",
                            "W climbs", "X sinks", "A and D", "Esc"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

} // namespace
