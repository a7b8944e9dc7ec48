#include "scenes/CityMaterials.h"

#include <cmath>

namespace city_materials {
namespace {

using eng::Vec3;

const Vec3 kMarking{0.86f, 0.85f, 0.8f};
const Vec3 kKerb{0.66f, 0.65f, 0.62f};
const Vec3 kSlab{0.6f, 0.59f, 0.56f};

// Paints the street picture in metres of the block's corner: x east, z north, the picture's top
// row the north edge.
struct StreetCanvas {
    eng::RgbaImage& image;
    float pixelsPerMetre;
    float side; // metres

    void rect(float x0, float z0, float x1, float z1, Vec3 color, float bevel = 0.0f) const {
        eng::paintRect(image, static_cast<int>(std::lround(x0 * pixelsPerMetre)),
                       static_cast<int>(std::lround((side - z1) * pixelsPerMetre)),
                       static_cast<int>(std::lround(x1 * pixelsPerMetre)),
                       static_cast<int>(std::lround((side - z0) * pixelsPerMetre)), color, 255,
                       bevel);
    }
    // The same rectangle along the other street: x and z swapped.
    void both(float a0, float b0, float a1, float b1, Vec3 color, float bevel = 0.0f) const {
        rect(a0, b0, a1, b1, color, bevel);
        rect(b0, a0, b1, a1, color, bevel);
    }
};

void paintStreet(eng::RgbaImage& image, float street, float pitch) {
    const StreetCanvas canvas{image, static_cast<float>(image.width) / pitch, pitch};
    // Paving slabs of a metre and a half over the block, each its own shade.
    const float slab = 1.5f;
    const int slabs = static_cast<int>((pitch - street) / slab);
    for (int i = 0; i < slabs; ++i) {
        for (int j = 0; j < slabs; ++j) {
            const float x = street + slab * static_cast<float>(i);
            const float z = street + slab * static_cast<float>(j);
            const float tone =
                0.9f + 0.18f * eng::hashUnit(static_cast<std::uint32_t>(i * 97 + j), 5u);
            canvas.rect(x + 0.04f, z + 0.04f, x + slab - 0.04f, z + slab - 0.04f, kSlab * tone,
                        0.3f);
        }
    }
    // Kerb stones along the block's edges; the strip just off the pavement colours the kerb's
    // face, where the pavement's sides sample the picture.
    const float kerb = 0.35f, foot = 0.2f;
    canvas.both(street - foot, street, street + kerb, pitch, kKerb, 0.4f);
    canvas.both(pitch - kerb, street, pitch, pitch, kKerb, 0.4f);
    canvas.both(0.0f, street, foot, pitch, kKerb);
    // A dashed middle line down each street, stopping short of the crossings.
    const float middle = street * 0.5f;
    for (float z = street + 5.0f; z + 3.0f <= pitch - 4.5f; z += 6.0f) {
        canvas.both(middle - 0.1f, z, middle + 0.1f, z + 3.0f, kMarking);
    }
    // A zebra crossing at either end of each street, where it meets a junction.
    for (float x = 1.2f; x + 0.5f <= street - 1.0f; x += 1.0f) {
        canvas.both(x, street + 0.8f, x + 0.5f, street + 3.8f, kMarking);
        canvas.both(x, pitch - 3.8f, x + 0.5f, pitch - 0.8f, kMarking);
    }
}

void paintShopSigns(eng::RgbaImage& image) {
    // A sign over each shop, each its own colour, and lit in most buildings.
    const Vec3 colours[] = {{0.85f, 0.2f, 0.15f}, {0.15f, 0.45f, 0.85f}, {0.95f, 0.7f, 0.1f},
                            {0.2f, 0.7f, 0.35f},  {0.75f, 0.3f, 0.75f},  {0.95f, 0.95f, 0.9f}};
    const int shops = 3;
    const int width = image.width / shops, band = image.height / 5;
    for (int s = 0; s < shops; ++s) {
        const int x0 = s * width;
        const Vec3 colour =
            colours[static_cast<int>(eng::hashUnit(static_cast<std::uint32_t>(s), 31u) * 6.0f)];
        eng::paintRect(image, x0 + width / 12, band / 3, x0 + width - width / 12, band + band / 3,
                       colour, static_cast<std::uint8_t>(10 + 40 * s), 0.5f);
    }
}

} // namespace

eng::Material facade() {
    eng::Material m;
    m.width = m.height = 512;
    m.pattern = eng::MaterialPattern::WindowGrid;
    m.across = m.down = kWindowsPerRepeat;
    m.baseColor = {0.86f, 0.84f, 0.8f}; // a pale wall that takes the building's own tint
    m.patternColor = {0.16f, 0.2f, 0.27f};
    m.line = 0.38f;
    m.roughness = 0.35f;
    m.bevel = 0.6f;
    m.emissive = {1.0f, 0.78f, 0.45f};
    m.seed = 101;
    return m;
}

eng::Material shopFront() {
    eng::Material m;
    m.width = 512;
    m.height = 128;
    m.pattern = eng::MaterialPattern::WindowGrid;
    m.across = 3;
    m.down = 1;
    m.baseColor = {0.42f, 0.4f, 0.38f};
    m.patternColor = {0.3f, 0.32f, 0.34f};
    m.line = 0.16f;
    m.roughness = 0.2f;
    m.bevel = 0.5f;
    m.emissive = {1.0f, 0.85f, 0.6f};
    m.seed = 202;
    m.overlay = paintShopSigns;
    return m;
}

eng::Material roof() {
    eng::Material m;
    m.pattern = eng::MaterialPattern::Tiles;
    m.across = m.down = 4;
    m.baseColor = {0.5f, 0.5f, 0.5f};
    m.patternColor = {0.3f, 0.3f, 0.3f};
    m.line = 0.03f;
    m.roughness = 1.0f;
    m.bevel = 0.3f;
    m.seed = 303;
    return m;
}

eng::Material street(const CityLayout& city) {
    eng::Material m;
    m.width = m.height = 512;
    m.pattern = eng::MaterialPattern::Noise;
    m.baseColor = {0.27f, 0.27f, 0.29f};
    m.roughness = 1.0f;
    m.seed = 404;
    const float street = city.streetWidth, pitch = city.blockSize + city.streetWidth;
    m.overlay = [street, pitch](eng::RgbaImage& image) { paintStreet(image, street, pitch); };
    return m;
}

void define(eng::MaterialLibrary& library, const CityLayout& city) {
    library.define(kFacade, facade());
    library.define(kShopFront, shopFront());
    library.define(kRoof, roof());
    library.define(kStreet, street(city));
}

} // namespace city_materials
