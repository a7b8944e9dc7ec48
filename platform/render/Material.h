#pragma once

#include "platform/Math.h"
#include "platform/image/RgbaImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// The repeating pattern a material's picture is painted with.
enum class MaterialPattern {
    Noise,      // the base colour with grain only (asphalt, gravel, plaster)
    Stripes,    // `across` upright stripes of the pattern colour, `line` of each cell wide
    Tiles,      // `across` x `down` slabs, each a little lighter or darker, joints of `line`
    WindowGrid, // `across` x `down` windows of glass in the pattern colour, walls of `line`
};

// A surface: what its picture shows and how it glows. Its picture is painted once from the
// seed and repeats seamlessly on both axes, so meshes lay it out in metres (a window stays
// the same size on every tower). The picture's alpha ranks its glowing parts from 0 to 254,
// 255 where nothing glows; a draw lights those ranked below its vertex alpha, so one picture
// shows a different set of lit windows on every building.
struct Material {
    int width = 256, height = 256; // powers of two, so every mip-map level halves evenly
    Vec3 baseColor{0.5f};
    MaterialPattern pattern = MaterialPattern::Noise;
    Vec3 patternColor{0.2f};
    int across = 4, down = 4;
    float line = 0.15f; // share of a cell: a stripe's width, a joint's, the wall around a window
    // 0 polished: no grain, and glass shows a sheen of sky at its top; 1 coarse grain. The scene
    // shader has no highlight of its own, so the roughness lives in the picture.
    float roughness = 0.6f;
    // The faked edge of raised parts: light along a slab's or frame's top and left, shade along
    // its bottom and right, as the sun from above shows a bevel. 0: flat.
    float bevel = 0.5f;
    Vec3 emissive{0.0f}; // the colour the ranked parts give off when lit; black: none glow
    std::uint32_t seed = 1;
    // Drawn over the pattern (markings, signs); may rank more parts for glowing.
    std::function<void(RgbaImage&)> overlay;
};

// The material's picture: the same pixels for the same material on every machine.
RgbaImage paintMaterial(const Material& material);

// Smooth noise in 0-1 that repeats every `period` cells across and down; x and y in cells.
float tilingNoise(float x, float y, int period, std::uint32_t seed);
// A value in 0-1 for a whole number, fixed by the seed.
float hashUnit(std::uint32_t n, std::uint32_t seed);

// Paints the pixels x0 <= x < x1, y0 <= y < y1 (clipped to the picture) in `color`, alpha
// `glow` (255: not glowing), shading the edges of the rectangle by `bevel` as above.
void paintRect(RgbaImage& image, int x0, int y0, int x1, int y1, Vec3 color,
               std::uint8_t glow = 255, float bevel = 0.0f);

// Materials by name, so a mesh names its texture and the renderer paints the picture the
// first time it draws it (a run without a renderer never paints). A name stands for one
// material for the run: defining it again is refused, so a painted texture never goes stale.
class MaterialLibrary {
public:
    // False (and nothing changes) when the name is taken.
    bool define(std::string name, Material material);
    const Material* find(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Material, Hash, std::equal_to<>> materials_;
};

} // namespace eng
