/*
 * Turns UTF-8 text into glyph rectangles placed in a box. layoutText() decodes the bytes to code
 * points, has breakLines() split them into measured lines, then walks each line with a pen that
 * moves by the glyphs' advances. Measuring and placing ask the font library for the same glyphs at
 * the same pixel size, which is what makes the alignment computed from a line's width fit the
 * glyphs drawn. Positions are in window pixels with y down, so a later line has a larger y.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/FontLibrary.h"

#include <cmath>

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters of scripts written without spaces: a line may break before or after any of them.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

struct Line {
    std::u32string chars;
    float width = 0.0f;
};

// A character without a glyph counts as zero wide, just as layoutText() skips it without moving
// the pen.
float advanceOf(FontLibrary& fonts, char32_t c, int pixelSize) {
    const GlyphInfo* g = fonts.glyph(c, pixelSize);
    return g ? g->advance : 0.0f;
}

float widthOf(FontLibrary& fonts, const std::u32string& chars, int pixelSize) {
    float w = 0.0f;
    for (char32_t c : chars) {
        w += advanceOf(fonts, c, pixelSize);
    }
    return w;
}

// Strips one end only; a string of nothing but spaces becomes empty either way.
void trimSpaces(std::u32string& s, bool front) {
    if (front) {
        s.erase(0, s.find_first_not_of(U' ') == std::u32string::npos ? s.size()
                                                                     : s.find_first_not_of(U' '));
    } else {
        const auto last = s.find_last_not_of(U' ');
        s.erase(last == std::u32string::npos ? 0 : last + 1);
    }
}

// Greedy line breaking: characters are added until one would pass the edge, then the line is cut
// after its last break and the remainder starts the next. With 10-pixel characters in a 60-pixel
// box, "one two" overflows at its last 'o': "one" is finished and "tw" carried over, to become
// "two".
std::vector<Line> breakLines(FontLibrary& fonts, const std::u32string& text, float boxWidth,
                             const TextStyle& style) {
    std::vector<Line> lines;
    Line line;
    // Index in `line.chars` after which the line may break; -1: nowhere yet.
    long breakAfter = -1;
    auto finish = [&] {
        lines.push_back(std::move(line));
        line = {};
        breakAfter = -1;
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            finish();
            continue;
        }
        // Dropped, so "\r\n" breaks the line once and leaves no glyph.
        if (c == U'\r') {
            continue;
        }
        const float advance = advanceOf(fonts, c, style.pixelSize);
        // A space never starts a wrap; it may hang past the edge and is trimmed if the line is cut
        // there. An empty line takes its first character however narrow the box, so each line
        // makes progress.
        if (style.wrap && boxWidth > 0.0f && !line.chars.empty() && c != U' ' &&
            line.width + advance > boxWidth) {
            if (breakAfter >= 0 || breaksAnywhere(c)) {
                // With no break remembered, the character itself allows one before it, so the
                // whole line is kept and nothing is carried over.
                const std::size_t cut =
                    breakAfter >= 0 ? std::size_t(breakAfter) + 1 : line.chars.size();
                std::u32string rest = line.chars.substr(cut);
                line.chars.erase(cut);
                trimSpaces(line.chars, false);
                // Measured again because the running width still counts the characters cut off and
                // the spaces trimmed.
                line.width = widthOf(fonts, line.chars, style.pixelSize);
                finish();
                trimSpaces(rest, true);
                line.chars = std::move(rest);
                line.width = widthOf(fonts, line.chars, style.pixelSize);
                for (std::size_t i = 0; i < line.chars.size(); ++i) {
                    if (line.chars[i] == U' ' || breaksAnywhere(line.chars[i])) {
                        breakAfter = long(i);
                    }
                }
            }
            // A single word wider than the box stays whole on its line and runs over.
        }
        if (breaksAnywhere(c) && !line.chars.empty()) {
            breakAfter = long(line.chars.size()) - 1; // before this character
        }
        line.chars.push_back(c);
        line.width += advance;
        if (c == U' ' || breaksAnywhere(c)) {
            breakAfter = long(line.chars.size()) - 1;
        }
    }
    // Adds the last line even when empty, so "a\n" gives two lines and the result always has at
    // least one.
    finish();
    return lines;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of bytes to follow and the top bits of the value. E2 82
        // AC starts with 2 and two to follow; each then shifts in six bits, giving 0x82 and at
        // last U+20AC.
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The last byte of the sequence must lie within the text, so one cut short at the end is
        // rejected before reading past it.
        bool ok = i + std::size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMinimum[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out.push_back(kReplacement);
            // Steps over the lead byte alone, so a good character after it survives: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

TextLayoutResult layoutText(FontLibrary& fonts, std::string_view text, Vec2 boxMin, Vec2 boxMax,
                            const TextStyle& style) {
    TextLayoutResult result;
    if (text.empty() || !fonts.ready()) {
        return result;
    }
    const std::vector<Line> lines = breakLines(fonts, decodeUtf8(text), boxMax.x - boxMin.x, style);
    const LineMetrics metrics = fonts.lineMetrics(style.pixelSize);
    const float total = metrics.height * float(lines.size());
    float top = boxMin.y;
    if (style.verticalAlign == TextVerticalAlign::Middle) {
        // Two lines of height 30 in a box from 0 to 100 start at 20. Text taller than the box runs
        // over equally at top and bottom.
        top = (boxMin.y + boxMax.y - total) * 0.5f;
    } else if (style.verticalAlign == TextVerticalAlign::Bottom) {
        top = boxMax.y - total;
    }
    result.lines = int(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        result.width = std::max(result.width, line.width);
        float pen = boxMin.x;
        if (style.align == TextAlign::Center) {
            pen = (boxMin.x + boxMax.x - line.width) * 0.5f;
        } else if (style.align == TextAlign::Right) {
            pen = boxMax.x - line.width;
        }
        // Whole pixels for the baseline and each glyph keep the coverage crisp.
        const float baseline = std::round(top + metrics.ascender + metrics.height * float(n));
        for (char32_t c : line.chars) {
            const GlyphInfo* g = fonts.glyph(c, style.pixelSize);
            if (!g) {
                continue;
            }
            if (g->width > 0 && g->height > 0) {
                PlacedGlyph p;
                p.codepoint = c;
                // The pen is rounded only for placing and keeps its own fraction, so rounding
                // errors do not add up along the line.
                p.min = {std::round(pen) + float(g->bearingX), baseline - float(g->bearingY)};
                p.max = p.min + Vec2(float(g->width), float(g->height));
                p.atlasMin = {float(g->atlasX), float(g->atlasY)};
                p.atlasMax = p.atlasMin + Vec2(float(g->width), float(g->height));
                p.missing = g->missing;
                result.glyphs.push_back(p);
            }
            // Moves on for glyphs without ink as well, which is how spaces take up room.
            pen += g->advance;
        }
    }
    return result;
}

} // namespace eng
