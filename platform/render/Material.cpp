/*
 * Paints a material's picture on the CPU and keeps materials by name. paintMaterial asks patternAt
 * for each pixel's colour and glow rank, hands the image to the material's overlay, then varies
 * the colours with grain. The randomness comes from hashUnit, which depends only on a number and a
 * seed, so a picture can be repeated. Small offsets to the seed keep its uses apart, and changing
 * one changes the pictures.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float cellValue(int x, int y, int period, std::uint32_t seed) {
    const auto wrap = [period](int v) {
        // C++'s % keeps the sign, so period is added before the second one: with period 6, -1
        // becomes 5 and 6 becomes 0. The period must be above 0.
        return static_cast<std::uint32_t>((v % period + period) % period);
    };
    return hashUnit(wrap(x) * 73856093u ^ wrap(y) * 19349663u, seed);
}

// Flat at 0 and 1, so neighbouring noise cells meet without a crease; 0.25 gives about 0.16.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Light along the top and left edge of a raised part, shade along its bottom and right; tx and
// ty run 0-1 across the part from its top left, `edge` is the share that the bevel takes.
float bevelShade(float tx, float ty, float edge, float strength) {
    if (strength <= 0.0f || edge <= 0.0f) {
        return 1.0f;
    }
    float shade = 1.0f;
    if (ty < edge || tx < edge) {
        shade += 0.3f * strength;
    }
    // Not an else: where a lit edge meets a shaded one both apply, 1 + 0.3 - 0.35 = 0.95 at full
    // strength.
    if (ty > 1.0f - edge || tx > 1.0f - edge) {
        shade -= 0.35f * strength;
    }
    return shade;
}

struct Pixel {
    Vec3 rgb;
    // Patterns that return only a colour leave this at 255, no glow.
    std::uint8_t glow = 255;
};

Pixel patternAt(const Material& m, float fx, float fy) {
    const float cx = fx * static_cast<float>(m.across);
    const float cy = fy * static_cast<float>(m.down);
    // With 4 cells across, fx 0.4 gives cx 1.6: column 1, 0.6 of the way over it.
    const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
    const float tx = cx - static_cast<float>(ix), ty = cy - static_cast<float>(iy);
    const std::uint32_t cell = static_cast<std::uint32_t>(iy * m.across + ix);
    switch (m.pattern) {
    case MaterialPattern::Noise:
        return {m.baseColor};
    case MaterialPattern::Stripes:
        return {tx < m.line ? m.patternColor : m.baseColor};
    case MaterialPattern::Tiles: {
        // Each cell draws half the joint on each side, and two neighbours make up the full width.
        // A line of 0.2 leaves the slab 0.1 to 0.9, which sx and sy stretch back to 0-1 for the
        // bevel.
        const float half = m.line * 0.5f;
        if (tx < half || tx > 1.0f - half || ty < half || ty > 1.0f - half) {
            return {m.patternColor};
        }
        const float sx = (tx - half) / (1.0f - m.line), sy = (ty - half) / (1.0f - m.line);
        const float tone = 0.9f + 0.2f * hashUnit(cell, m.seed + 7u);
        return {m.baseColor * tone * bevelShade(sx, sy, 0.08f, m.bevel)};
    }
    case MaterialPattern::WindowGrid: {
        // The wall takes half the line on either side, a little more below the window (its
        // sill) than above it.
        const float x0 = m.line * 0.5f, x1 = 1.0f - m.line * 0.5f;
        const float y0 = m.line * 0.4f, y1 = 1.0f - m.line * 0.6f;
        if (tx < x0 || tx > x1 || ty < y0 || ty > y1) {
            // The sill: a ledge just under the window, lit on top.
            const bool sill = tx >= x0 - 0.03f && tx <= x1 + 0.03f && ty > y1 && ty < y1 + 0.06f;
            return {m.baseColor * (sill ? 1.0f + 0.35f * m.bevel : 1.0f)};
        }
        const float wx = (tx - x0) / (x1 - x0), wy = (ty - y0) / (y1 - y0);
        const float frame = 0.07f;
        // An upright bar in the middle of the window, 0.056 of its width.
        const bool mullion = std::abs(wx - 0.5f) < frame * 0.4f;
        if (wx < frame || wx > 1.0f - frame || wy < frame || wy > 1.0f - frame || mullion) {
            return {m.baseColor * 0.55f * bevelShade(wx, wy, frame * 0.5f, m.bevel)};
        }
        // Each window its own curtains, and a sheen of sky down polished glass.
        const float curtains = 0.75f + 0.5f * hashUnit(cell, m.seed + 11u);
        const float sheen = (1.0f - m.roughness) * 0.45f * (1.0f - wy);
        const Vec3 glass = m.patternColor * curtains + Vec3(0.55f, 0.65f, 0.8f) * sheen;
        // hashUnit stays below 1, so the rank ends at 254 at most and cannot turn into 255, which
        // means no glow.
        const float rank = hashUnit(cell, m.seed + 13u);
        return {glass, static_cast<std::uint8_t>(std::lround(rank * 254.0f))};
    }
    }
    return {m.baseColor};
}

} // namespace

float hashUnit(std::uint32_t n, std::uint32_t seed) {
    // The shift leaves 24 bits, which a float holds exactly, so the result can be 0 but never 1.
    // The added constant matters for seed 0, since mix(0) is 0.
    return static_cast<float>(mix(n ^ mix(seed + 0x9e3779b9u)) >> 8) / static_cast<float>(1u << 24);
}

float tilingNoise(float x, float y, int period, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float sx = smooth(x - fx), sy = smooth(y - fy);
    const float top = cellValue(ix, iy, period, seed) +
                      (cellValue(ix + 1, iy, period, seed) - cellValue(ix, iy, period, seed)) * sx;
    const float bottom =
        cellValue(ix, iy + 1, period, seed) +
        (cellValue(ix + 1, iy + 1, period, seed) - cellValue(ix, iy + 1, period, seed)) * sx;
    return top + (bottom - top) * sy;
}

RgbaImage paintMaterial(const Material& m) {
    RgbaImage image;
    image.width = std::max(m.width, 1);
    image.height = std::max(m.height, 1);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int py = 0; py < image.height; ++py) {
        const float fy = (static_cast<float>(py) + 0.5f) / static_cast<float>(image.height);
        for (int px = 0; px < image.width; ++px) {
            const float fx = (static_cast<float>(px) + 0.5f) / static_cast<float>(image.width);
            const Pixel p = patternAt(m, fx, fy);
            std::uint8_t* out =
                &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
            out[0] = toByte(p.rgb.r);
            out[1] = toByte(p.rgb.g);
            out[2] = toByte(p.rgb.b);
            out[3] = p.glow;
        }
    }
    // The grain loop below indexes by width and height, so an overlay must leave the pixels
    // matching them.
    if (m.overlay) {
        m.overlay(image);
    }
    // The grain goes over all of it, the overlay's markings too: they wear with the surface.
    // Blotches, then finer grain, then a speck in every pixel: stains, sand, grit.
    const float grain = std::clamp(m.roughness, 0.0f, 1.0f) * 0.8f;
    if (grain <= 0.0f) {
        return image;
    }
    for (int py = 0; py < image.height; ++py) {
        const float fy = (static_cast<float>(py) + 0.5f) / static_cast<float>(image.height);
        for (int px = 0; px < image.width; ++px) {
            const float fx = (static_cast<float>(px) + 0.5f) / static_cast<float>(image.width);
            // The weights add up to 1, so n stays in 0-1. 6 and 24 serve as both scale and period,
            // which lets the right edge run on into the left: after cell 5 comes cell 0 again.
            const float n =
                0.5f * tilingNoise(fx * 6.0f, fy * 6.0f, 6, m.seed) +
                0.3f * tilingNoise(fx * 24.0f, fy * 24.0f, 24, m.seed + 1u) +
                0.2f * hashUnit(static_cast<std::uint32_t>(py * image.width + px), m.seed + 2u);
            // At roughness 1 the grain is 0.8 and the factor runs from 0.6 to 1.4.
            const float factor = 1.0f + (n - 0.5f) * grain;
            std::uint8_t* out =
                &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
            // Alpha is left out, as it holds the glow rank.
            for (int c = 0; c < 3; ++c) {
                out[c] = toByte(static_cast<float>(out[c]) / 255.0f * factor);
            }
        }
    }
    return image;
}

void paintRect(RgbaImage& image, int x0, int y0, int x1, int y1, Vec3 color, std::uint8_t glow,
               float bevel) {
    const int w = x1 - x0, h = y1 - y0;
    // Measured before clipping, so a rectangle partly off the picture keeps its bevel in place; 30
    // x 12 pixels give an edge of 2.
    const int edge = std::max(1, std::min(w, h) / 6);
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            float shade = 1.0f;
            if (bevel > 0.0f) {
                if (y - y0 < edge || x - x0 < edge) {
                    shade += 0.3f * bevel;
                } else if (y1 - 1 - y < edge || x1 - 1 - x < edge) {
                    shade -= 0.35f * bevel;
                }
            }
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            out[0] = toByte(color.r * shade);
            out[1] = toByte(color.g * shade);
            out[2] = toByte(color.b * shade);
            out[3] = glow;
        }
    }
}

bool MaterialLibrary::define(std::string name, Material material) {
    return materials_.try_emplace(std::move(name), std::move(material)).second;
}

const Material* MaterialLibrary::find(std::string_view name) const {
    const auto it = materials_.find(name);
    // The pointer stays valid while more names are added, since unordered_map does not move its
    // elements.
    return it == materials_.end() ? nullptr : &it->second;
}

} // namespace eng
