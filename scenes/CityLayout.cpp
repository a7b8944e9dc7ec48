/*
 * Generates the city's buildings from a seed and locates its street crossings. Generation walks
 * the blocks in a fixed order, tries four lots in each and draws every building's shape and colour
 * from one running generator, so each result depends on all the draws before it. Crossings use the
 * same pitch and centring as the blocks, which keeps the two aligned.
 */
#include "scenes/CityLayout.h"

#include "platform/render/Material.h"

namespace {

// A small generator of our own, so the city is the same with every standard library.
class Random {
public:
    // Adding 1 gives seed 0 the state 1; a zero state would make every later draw zero.
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() { // 0 <= x < 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The 24 bits kept fit a float exactly, so the largest result stays just below 1.
        return float(state_ >> 8) / float(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

} // namespace

eng::Vec3 CityLayout::crossing(int i, int j) const {
    // With the defaults the pitch is 50 and the extent 414, so crossing 0 lies at -207 + 7 = -200
    // and crossing 8 at 200.
    const float pitch = blockSize + streetWidth;
    const float half = extent() * 0.5f;
    return {-half + streetWidth * 0.5f + float(i) * pitch, 0.0f,
            -half + streetWidth * 0.5f + float(j) * pitch};
}

CityLayout CityLayout::generate(std::uint32_t seed, int blocks) {
    CityLayout city;
    city.blocksPerSide = blocks;
    Random random(seed);
    const float pitch = city.blockSize + city.streetWidth;
    const float half = city.extent() * 0.5f;
    const float lot = city.blockSize * 0.5f;
    for (int bi = 0; bi < blocks; ++bi) {
        for (int bj = 0; bj < blocks; ++bj) {
            const float x0 = -half + city.streetWidth + float(bi) * pitch;
            const float z0 = -half + city.streetWidth + float(bj) * pitch;
            // Four lots per block; a lot may stay empty (a square) now and then.
            for (int k = 0; k < 4; ++k) {
                // An empty lot uses one draw and a built one six; adding or reordering draws
                // changes the buildings that follow.
                if (random.next() < 0.12f) {
                    continue;
                }
                const float lx = x0 + lot * (float(k % 2) + 0.5f);
                const float lz = z0 + lot * (float(k / 2) + 0.5f);
                const bool tower = random.next() < 0.15f;
                const float height =
                    tower ? random.range(90.0f, 130.0f) : random.range(8.0f, 55.0f);
                // Lots are 18 m wide by default, so widths run from 10.8 to 16.2 m and leave a gap
                // at the lot's edges.
                const float width = random.range(lot * 0.6f, lot * 0.9f);
                const float depth = random.range(lot * 0.6f, lot * 0.9f);
                const float shade = random.range(0.45f, 0.8f);
                const eng::Vec4 color = tower
                                            ? eng::Vec4(shade * 0.7f, shade * 0.8f, shade, 1.0f)
                                            : eng::Vec4(shade, shade * 0.92f, shade * 0.82f, 1.0f);
                // From its own hash, not the generator: the streets stay as they were.
                const float lit =
                    0.1f + 0.85f * eng::hashUnit(static_cast<std::uint32_t>(city.buildings.size()),
                                                 seed ^ 0x5bd1e995u);
                city.buildings.push_back({{lx, 0.0f, lz}, {width, height, depth}, color, lit});
            }
        }
    }
    return city;
}
