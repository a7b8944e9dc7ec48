#include "scenes/CityDressing.h"

#include <cmath>

namespace {

using eng::Vec2;
using eng::Vec3;
using Kind = CityDressing::Kind;

// Along each side of a block, measured from its left end seen from the street: which item
// stands where, and how far in from the kerb (negative: out on the street).
struct Slot {
    Kind kind;
    float along;
    float in;
};
constexpr Slot kSideSlots[] = {
    {Kind::Planter, 9.0f, 1.0f},
    {Kind::StreetLamp, 18.0f, 0.5f},
    {Kind::Planter, 27.0f, 1.0f},
};
// A bench between the first tree and the lamp, on every other side.
constexpr Slot kBenchSlot{Kind::Bench, 13.5f, 1.0f};
// Cars park half way down a street, one car's length from the crossings' lights.
constexpr Slot kParkingSlots[] = {{Kind::ParkedCar, 11.0f, -1.5f}, {Kind::ParkedCar, 25.0f, -1.5f}};
constexpr float kCornerIn = 0.7f; // traffic lights and signs, in from both kerbs

// A corner of the block's square and the way along its side, going round it anticlockwise
// seen from above; `out` points from the block to the street.
struct Side {
    Vec2 start, along, out;
};

unsigned mix(unsigned a, unsigned b) {
    unsigned h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

float headingOf(Vec2 direction) {
    return glm::degrees(std::atan2(direction.x, direction.y));
}

// The item's footprint on the ground as a box's corners are: centre and half extents on x, z
// once turned (the headings here are multiples of 45 degrees; a diagonal takes the larger
// square).
Vec2 turnedHalf(Kind kind, float heading) {
    const Vec2 half = CityDressing::footprint(kind);
    const int quarter = int(std::lround(heading / 45.0f)) & 7;
    if (quarter % 2 == 1) {
        const float r = glm::length(half);
        return {r, r};
    }
    return quarter % 4 == 0 ? half : Vec2(half.y, half.x);
}

bool overlapsBuilding(const CityLayout& city, Vec3 at, Vec2 half) {
    constexpr float kGap = 0.15f;
    for (const CityLayout::Building& b : city.buildings) {
        if (std::abs(at.x - b.center.x) < half.x + b.size.x * 0.5f + kGap &&
            std::abs(at.z - b.center.z) < half.y + b.size.z * 0.5f + kGap) {
            return true;
        }
    }
    return false;
}

bool nearAny(Vec3 at, std::span<const Vec3> points, float radius) {
    for (const Vec3& p : points) {
        if (glm::length(Vec2(at.x - p.x, at.z - p.z)) < radius) {
            return true;
        }
    }
    return false;
}

} // namespace

Vec2 CityDressing::footprint(Kind kind) {
    switch (kind) {
    case Kind::StreetLamp:
        return {0.2f, 0.2f};
    case Kind::TrafficLight:
        return {0.2f, 0.2f};
    case Kind::Bench:
        return {0.9f, 0.35f};
    case Kind::Planter:
        return {0.6f, 0.6f};
    case Kind::ParkedCar:
        return {0.95f, 2.2f};
    case Kind::RoadSign:
        return {0.35f, 0.15f}; // the plate reaches out either side of its post
    case Kind::Billboard:
        return {3.2f, 0.6f};
    }
    return {0.5f, 0.5f};
}

bool CityDressing::blocks(Kind kind) {
    return kind != Kind::Billboard;
}

CityDressing CityDressing::place(const CityLayout& city, std::span<const Vec3> keepClear) {
    CityDressing dressing;
    const float pitch = city.blockSize + city.streetWidth;
    const float half = city.extent() * 0.5f;
    const float size = city.blockSize;
    const float ground = city.kerbHeight;
    auto add = [&](Kind kind, Vec3 at, float heading, int block, int variant) {
        const Vec2 foot = turnedHalf(kind, heading);
        if (kind != Kind::Billboard &&
            (overlapsBuilding(city, at, foot) ||
             nearAny(at, keepClear, kKeepClearRadius + glm::length(foot)))) {
            return;
        }
        dressing.items.push_back({kind, at, heading, block, variant});
    };

    for (int i = 0; i < city.blocksPerSide; ++i) {
        for (int j = 0; j < city.blocksPerSide; ++j) {
            const int block = i * city.blocksPerSide + j;
            const Vec2 lo{-half + city.streetWidth + pitch * float(i),
                          -half + city.streetWidth + pitch * float(j)};
            const Side sides[4] = {{lo, {1, 0}, {0, -1}},
                                   {lo + Vec2(size, 0), {0, 1}, {1, 0}},
                                   {lo + Vec2(size, size), {-1, 0}, {0, 1}},
                                   {lo + Vec2(0, size), {0, -1}, {-1, 0}}};
            for (int s = 0; s < 4; ++s) {
                const Side& side = sides[s];
                const unsigned dice = mix(unsigned(block), unsigned(s));
                for (const Slot& slot : kSideSlots) {
                    const Vec2 at = side.start + side.along * slot.along - side.out * slot.in;
                    add(slot.kind, {at.x, ground, at.y}, headingOf(side.out), block,
                        int(mix(dice, unsigned(slot.along)) % 4u));
                }
                if (dice % 2u == 0u) {
                    const Vec2 at =
                        side.start + side.along * kBenchSlot.along - side.out * kBenchSlot.in;
                    add(Kind::Bench, {at.x, ground, at.y}, headingOf(side.out), block, 0);
                }
                // Cars park on a third of the sides, and not along the city's outer edge.
                const bool outerEdge =
                    (s == 0 && j == 0) || (s == 2 && j == city.blocksPerSide - 1) ||
                    (s == 3 && i == 0) || (s == 1 && i == city.blocksPerSide - 1);
                if (!outerEdge && dice % 3u == 0u) {
                    const Slot& slot = kParkingSlots[dice % 2u];
                    const Vec2 at = side.start + side.along * slot.along - side.out * slot.in;
                    // Parked facing the way the traffic on that side runs.
                    add(slot.kind, {at.x, 0.0f, at.y}, headingOf(-side.out) + 90.0f, block,
                        int(dice % 5u));
                }
                // A traffic light on every corner, facing the crossing; a sign on one of them.
                const Vec2 corner = side.start;
                const Vec2 prevOut = sides[(s + 3) % 4].out;
                const Vec2 diagonal = glm::normalize(side.out + prevOut);
                const Vec2 post = corner - (side.out + prevOut) * kCornerIn;
                add(Kind::TrafficLight, {post.x, ground, post.y}, headingOf(diagonal), block, 0);
                if (s == int(dice % 4u)) {
                    const Vec2 sign = corner + side.along * 2.5f - side.out * kCornerIn;
                    add(Kind::RoadSign, {sign.x, ground, sign.y}, headingOf(side.out), block,
                        int(dice % 3u));
                }
            }
        }
    }

    // Billboards stand on flat roofs low enough to be read from the street, on about one
    // building in four, at the roof's edge over the nearer street.
    for (std::size_t k = 0; k < city.buildings.size(); ++k) {
        const CityLayout::Building& b = city.buildings[k];
        if (b.size.y < 10.0f || b.size.y > 40.0f || mix(unsigned(k), 77u) % 4u != 0u ||
            b.size.x < 7.0f || b.size.z < 7.0f) {
            continue;
        }
        // The block's centre tells which way the building's outer sides face.
        const float cellX = std::fmod(b.center.x + half - city.streetWidth, pitch);
        const float cellZ = std::fmod(b.center.z + half - city.streetWidth, pitch);
        const Vec2 out{cellX < size * 0.5f ? -1.0f : 1.0f, cellZ < size * 0.5f ? -1.0f : 1.0f};
        const bool facesX = (mix(unsigned(k), 5u) & 1u) != 0u;
        const Vec2 facing = facesX ? Vec2(out.x, 0.0f) : Vec2(0.0f, out.y);
        const float inset = (facesX ? b.size.x : b.size.z) * 0.5f - 1.0f;
        const Vec3 at = b.center + Vec3(facing.x * inset, ground + b.size.y, facing.y * inset);
        const int i = int((b.center.x + half) / pitch), j = int((b.center.z + half) / pitch);
        add(Kind::Billboard, at, headingOf(facing), i * city.blocksPerSide + j,
            int(mix(unsigned(k), 9u) % unsigned(kBrandCount)));
    }
    return dressing;
}
