/*
 * Turns characters into pixels in one shared, single-channel atlas. The first call that needs a
 * font opens the chain through fontconfig and FreeType. After that, glyph() answers from a cache
 * keyed by size and codepoint, or picks a face, renders with FreeType, reserves a rectangle with
 * place(), copies the pixels in and raises the atlas revision. When the atlas can grow no further,
 * clearAtlas() drops the whole cache along with the pixels, so glyph pointers and atlas positions
 * last only until resets() changes.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/Log.h"
#include "platform/ui/FontMatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <optional>

namespace eng {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
// The height doubles from 512 through 1024 and 2048 up to this; the width stays fixed.
constexpr int kAtlasMaxHeight = 4096;
constexpr int kMaxPixelSize = 512;

FT_Library ft(void* library) {
    return static_cast<FT_Library>(library);
}

} // namespace

// One opened font of the chain. File and index together identify it, since a collection file holds
// several faces; pixelSize is the size FreeType was last set to, 0 before the first.
struct FontLibrary::Face {
    FT_Face face = nullptr;
    std::string family;
    std::string file;
    int index = 0;
    int pixelSize = 0;
};

const std::vector<std::string>& FontLibrary::defaultFamilies() {
    static const std::vector<std::string> families = {
        "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC",
        "Droid Sans Fallback", "AR PL UMing CN",    "DejaVu Sans",
    };
    return families;
}

FontLibrary::FontLibrary(std::vector<std::string> families) : families_(std::move(families)) {}

// Faces go before the library, because FT_Done_FreeType also destroys the faces still open and
// each would then be freed twice.
FontLibrary::~FontLibrary() {
    for (auto& f : faces_) {
        FT_Done_Face(f->face);
    }
    if (library_) {
        FT_Done_FreeType(ft(library_));
    }
}

bool FontLibrary::ready() {
    if (!tried_) {
        // Set before open() runs, so a failure is logged once and not retried on every glyph.
        tried_ = true;
        if (!open()) {
            logError("text: no font could be opened (install fonts-wqy-microhei); labels stay "
                     "empty");
        }
    }
    return !faces_.empty();
}

std::vector<std::string> FontLibrary::chain() {
    ready();
    std::vector<std::string> names;
    for (const auto& f : faces_) {
        names.push_back(f->family);
    }
    return names;
}

bool FontLibrary::open() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        logError("text: FreeType could not start");
        return false;
    }
    // Stored before the steps that can fail, so the destructor releases FreeType even when open()
    // returns false.
    library_ = library;
    if (!startFontMatching()) {
        logError("text: fontconfig could not read its configuration");
        return false;
    }
    std::vector<FontFile> files;
    for (const auto& family : families_) {
        if (auto f = matchFont(family, true)) {
            files.push_back(*f);
        }
    }
    // Whatever this system would use for Chinese text, should none of the families be here.
    if (auto f = matchFont("sans-serif:lang=zh-cn", false)) {
        files.push_back(*f);
    }
    for (const FontFile& f : files) {
        // Several requests can lead to the same face, such as a listed family that is also the
        // system's choice for Chinese. The first keeps its place in the chain.
        const bool known = std::any_of(faces_.begin(), faces_.end(), [&](const auto& face) {
            return face->file == f.file && face->index == f.index;
        });
        if (known) {
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library, f.file.c_str(), f.index, &face) != 0) {
            logWarning("text: cannot open font file " + f.file);
            continue;
        }
        auto entry = std::make_unique<Face>();
        entry->face = face;
        entry->family = f.family;
        entry->file = f.file;
        entry->index = f.index;
        faces_.push_back(std::move(entry));
    }
    if (faces_.empty()) {
        return false;
    }
    atlas_.width = kAtlasWidth;
    atlas_.height = kAtlasStartHeight;
    // One byte of coverage per pixel: 1024 x 512 makes 524288 bytes, all empty.
    atlas_.pixels.assign(static_cast<std::size_t>(atlas_.width * atlas_.height), 0);
    ++atlas_.revision;
    std::string names;
    for (const auto& f : faces_) {
        names += (names.empty() ? "" : ", ") + f->family;
    }
    logInfo("text: fonts " + names);
    return true;
}

// A FreeType face holds one current size, so this must run before loading a glyph or reading
// metrics. The remembered size skips repeated calls, and on failure it stays unchanged.
bool FontLibrary::setSize(Face& face, int pixelSize) {
    if (face.pixelSize == pixelSize) {
        return true;
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    face.pixelSize = pixelSize;
    return true;
}

LineMetrics FontLibrary::lineMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!ready() || !setSize(*faces_.front(), pixelSize)) {
        return {pixelSize * 0.8f, pixelSize * 1.2f};
    }
    const FT_Size_Metrics& m = faces_.front()->face->size->metrics;
    // FreeType measures in 1/64 pixel, so an ascender of 1216 is 19 pixels.
    return {float(m.ascender) / 64.0f, float(m.height) / 64.0f};
}

// Every outcome past the font check is cached, failures included, so a bad glyph is not rendered
// again on each frame. The map keeps its entries in place as it grows, which keeps returned
// pointers good until clearAtlas().
const GlyphInfo* FontLibrary::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!ready()) {
        return nullptr;
    }
    // Size in the upper 32 bits, character in the lower: 'A' at 32 pixels is (32 << 32) | 65,
    // apart from 'A' at 33.
    const std::uint64_t key = (std::uint64_t(pixelSize) << 32) | std::uint64_t(codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    Face* chosen = nullptr;
    FT_UInt index = 0;
    for (auto& f : faces_) {
        const FT_UInt i = FT_Get_Char_Index(f->face, codepoint);
        // Index 0 means the font lacks the character. A font that has it but cannot take the size
        // is passed over too.
        if (i != 0 && setSize(*f, pixelSize)) {
            chosen = f.get();
            index = i;
            break;
        }
    }
    GlyphInfo info;
    if (!chosen) {
        // The empty box of the first font says "a character is missing here" better than a gap.
        chosen = faces_.front().get();
        info.missing = true;
        if (!setSize(*chosen, pixelSize)) {
            return &(glyphs_[key] = info);
        }
    }
    // For a missing character index is still 0, the glyph fonts reserve for their empty box.
    if (FT_Load_Glyph(chosen->face, index, FT_LOAD_RENDER) != 0) {
        info.missing = true;
        info.advance = pixelSize * 0.5f;
        return &(glyphs_[key] = info);
    }
    const FT_GlyphSlot slot = chosen->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    info.width = static_cast<int>(bitmap.width);
    info.height = static_cast<int>(bitmap.rows);
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    info.advance = float(slot->advance.x) / 64.0f;
    // A space has no pixels: it keeps its advance but takes no room in the atlas.
    if (info.width > 0 && info.height > 0) {
        int x = 0, y = 0;
        if (!place(info.width, info.height, x, y)) {
            // Full: start the atlas again. Glyphs placed before are gone, so whoever laid text
            // out in this frame has to lay it out again (they watch resets()).
            clearAtlas();
            if (!place(info.width, info.height, x, y)) {
                logWarning("text: a glyph of " + std::to_string(pixelSize) +
                           " pixels does not fit the atlas");
                info.width = info.height = 0;
                return &(glyphs_[key] = info);
            }
        }
        info.atlasX = x;
        info.atlasY = y;
        for (int row = 0; row < info.height; ++row) {
            const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
            std::uint8_t* dst =
                atlas_.pixels.data() + static_cast<std::size_t>((y + row) * atlas_.width + x);
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int col = 0; col < info.width; ++col) {
                    // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit:
                    // column 10 is byte 1, mask 0x20.
                    dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                }
            } else {
                std::memcpy(dst, src, static_cast<std::size_t>(info.width));
            }
        }
        ++atlas_.revision;
    }
    return &(glyphs_[key] = info);
}

// Packs glyphs left to right on shelves stacked downwards. With shelfX_ at 1000, a glyph 30 wide
// needs 1031 of 1024 columns, so it opens a new shelf below the tallest glyph of the current one.
// False leaves x and y untouched.
bool FontLibrary::place(int width, int height, int& x, int& y) {
    constexpr int kGap = 1; // keeps neighbours from bleeding into each other when filtered
    if (width + kGap > atlas_.width) {
        return false;
    }
    if (shelfX_ + width + kGap > atlas_.width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + height + kGap > atlas_.height) {
        if (atlas_.height >= kAtlasMaxHeight) {
            return false;
        }
        // Growing downwards keeps every glyph where it was.
        atlas_.height *= 2;
        // Pixels are stored row by row and the width never changes, so lengthening the buffer only
        // adds empty rows at the end.
        atlas_.pixels.resize(static_cast<std::size_t>(atlas_.width * atlas_.height), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kGap;
    // Only the last shelf can get taller, and nothing lies below it yet.
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return true;
}

// Keeps the height the atlas has grown to and the opened fonts; pointers handed out by glyph()
// dangle from here on.
void FontLibrary::clearAtlas() {
    glyphs_.clear();
    std::fill(atlas_.pixels.begin(), atlas_.pixels.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++atlas_.revision;
    ++resets_;
}

} // namespace eng
