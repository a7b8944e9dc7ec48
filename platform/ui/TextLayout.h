#pragma once

#include "platform/Math.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FontLibrary;

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on after it.
std::u32string decodeUtf8(std::string_view text);

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 min{0.0f}, max{0.0f};           // window pixels
    Vec2 atlasMin{0.0f}, atlasMax{0.0f}; // atlas pixels
    bool missing = false;                // no font has it: the empty box
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs; // the characters that leave ink (spaces do not)
    int lines = 0;
    float width = 0.0f; // of the widest line, in pixels
};

struct TextStyle {
    int pixelSize = 28;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;
};

// Lays UTF-8 text out in a box of window pixels (origin at the top left, y down), rasterising
// the glyphs it needs into the font library's atlas.
TextLayoutResult layoutText(FontLibrary& fonts, std::string_view text, Vec2 boxMin, Vec2 boxMax,
                            const TextStyle& style);

} // namespace eng
