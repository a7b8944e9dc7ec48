#pragma once

#include "platform/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// One rasterised glyph in the atlas, in pixels of a given size.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0; // top left of its pixels in the atlas
    int width = 0, height = 0;
    int bearingX = 0; // from the pen to the left of the pixels
    int bearingY = 0; // from the baseline up to the top of the pixels
    float advance = 0.0f;
    bool missing = false; // no font of the chain has the character: drawn as the empty box
};

struct LineMetrics {
    float ascender = 0.0f; // baseline below the top of a line
    float height = 0.0f;   // from one baseline to the next
};

// The fonts that text is drawn with and the atlas their glyphs are rasterised into. Fonts are
// found through fontconfig on first use, as a chain: the CJK-capable families first, then a
// Latin fallback, then whatever fontconfig offers for Chinese sans-serif text; each character
// comes from the first font of the chain that has it. Glyphs are rasterised one by one as text
// first needs them, never a whole range in advance.
class FontLibrary {
public:
    // The families tried in order before fontconfig's own choice.
    static const std::vector<std::string>& defaultFamilies();

    explicit FontLibrary(std::vector<std::string> families = defaultFamilies());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the fonts on first use; false (logged once) when none could be opened.
    bool ready();
    // The family names of the fonts found, in chain order.
    std::vector<std::string> chain();

    // The glyph of a character at a pixel size, rasterised on first use; null when no font
    // could be opened.
    const GlyphInfo* glyph(char32_t codepoint, int pixelSize);
    LineMetrics lineMetrics(int pixelSize);

    const GlyphAtlas& atlas() const { return atlas_; }
    // Rises when the atlas was cleared to make room (every glyph placed before is gone).
    std::uint64_t resets() const { return resets_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Face;
    bool open();
    bool setSize(Face& face, int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void clearAtlas();

    std::vector<std::string> families_;
    void* library_ = nullptr; // FT_Library
    std::vector<std::unique_ptr<Face>> faces_;
    bool tried_ = false;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    GlyphAtlas atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t resets_ = 0;
};

} // namespace eng
