#pragma once

#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What the user interface hands the renderer each frame: quads in window pixels (origin at the
// top left, y down), back to front.
struct UiQuad {
    enum class Source : std::uint8_t {
        Colour,  // a plain colour
        Glyphs,  // coverage from the glyph atlas (alpha), tinted by colour
        Picture, // a picture resource by name, tinted by colour
        Camera,  // the texture a camera draws into (its targetTexture name)
    };
    Vec2 min{0.0f}, max{0.0f};
    // Texture coordinates: (0,0) is the top left of a picture or camera texture; for glyphs,
    // fractions of the atlas (whose row 0 is its top).
    Vec2 uvMin{0.0f}, uvMax{1.0f};
    // When set, each corner's own coordinates (top left, top right, bottom right, bottom left)
    // in place of uvMin and uvMax: a part of a picture seen turned (a map that turns).
    std::optional<std::array<Vec2, 4>> uvCorners;
    Vec4 color{1.0f};
    Source source = Source::Colour;
    std::string resource; // Picture and Camera: the name
    // Pixels outside this rectangle are not drawn (a scroll view's window).
    Vec2 clipMin{-1e9f}, clipMax{1e9f};
    // The shape drawn inside the quad, in window pixels: corners rounded by `radius`; with
    // `border`, a band that wide inside the rounded edge in `borderColor` (an outline, in the
    // same quad: a clear `color` leaves the outline alone); with `softness`, an edge that fades
    // out over that many pixels (a shadow; no border then). Every edge is smoothed over a pixel
    // whatever the shape, except on a plain rectangle, which fills its quad exactly. The shape
    // is `shapeMin` to `shapeMax` when those differ (a shadow fades out past its panel's
    // rectangle), else the quad.
    float radius = 0.0f, border = 0.0f, softness = 0.0f;
    Vec4 borderColor{0.0f};
    Vec2 shapeMin{0.0f}, shapeMax{0.0f};
};

// A single-channel atlas of rasterised glyphs; `revision` changes whenever pixels are added,
// so the renderer knows to upload it again.
struct GlyphAtlas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    const GlyphAtlas* atlas = nullptr;
    // A colour over the whole window, above every quad: the fade of a screen change. Drawn
    // only; it never takes a press.
    Vec4 cover{0.0f};
};

} // namespace eng
