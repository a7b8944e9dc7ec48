#include "scenes/CityDressing.h"
#include "scenes/StreetFurniture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using eng::Vec3;
using Kind = CityDressing::Kind;

struct Box {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
};

Box boundsOf(const eng::TriangleMesh& t, const eng::Mat4& where) {
    Box b;
    for (const Vec3& v : t.vertices) {
        const Vec3 p = Vec3(where * eng::Vec4(v, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// What stands in the way, in the city: the item's collider where it stands.
Box solidOf(const CityDressing::Item& item) {
    return boundsOf(street_furniture::collider(item.kind), street_furniture::placement(item));
}

// The street centre lines run through the crossings, one set along x and one along z.
std::vector<float> streetMiddles(const CityLayout& city) {
    std::vector<float> lines;
    for (int k = 0; k <= city.blocksPerSide; ++k) {
        lines.push_back(city.crossing(k, 0).x);
    }
    return lines;
}

float gap(float lo, float hi, float line) {
    return std::max({0.0f, lo - line, line - hi});
}

// Patrols, spawn points and the enemies waiting up the streets all stand on the streets'
// centre lines; what blocks keeps off them, off the buildings, and billboards stand on roofs.
TEST(CityDressing, KeepsOffTheStreetsMiddleAndOffTheBuildings) {
    for (const std::uint32_t seed : {20261222u, 7u, 7031u}) {
        SCOPED_TRACE(seed);
        const CityLayout city = CityLayout::generate(seed, 7);
        const CityDressing dressing = CityDressing::place(city);
        const std::vector<float> middles = streetMiddles(city);
        std::set<Kind> kinds;
        for (const CityDressing::Item& item : dressing.items) {
            kinds.insert(item.kind);
            if (item.kind == Kind::Billboard) {
                const bool onARoof =
                    std::any_of(city.buildings.begin(), city.buildings.end(), [&](const auto& b) {
                        return std::abs(item.position.y - b.size.y - city.kerbHeight) < 1e-3f &&
                               std::abs(item.position.x - b.center.x) < b.size.x * 0.5f &&
                               std::abs(item.position.z - b.center.z) < b.size.z * 0.5f;
                    });
                EXPECT_TRUE(onARoof) << item.position.x << " " << item.position.z;
                continue;
            }
            ASSERT_TRUE(CityDressing::blocks(item.kind));
            const Box solid = solidOf(item);
            for (const float line : middles) {
                EXPECT_GE(gap(solid.min.x, solid.max.x, line), CityDressing::kStreetMiddleClear)
                    << int(item.kind) << " at " << item.position.x << " " << item.position.z;
                EXPECT_GE(gap(solid.min.z, solid.max.z, line), CityDressing::kStreetMiddleClear)
                    << int(item.kind) << " at " << item.position.x << " " << item.position.z;
            }
            for (const CityLayout::Building& b : city.buildings) {
                const bool overlaps = solid.max.x > b.center.x - b.size.x * 0.5f &&
                                      solid.min.x < b.center.x + b.size.x * 0.5f &&
                                      solid.max.z > b.center.z - b.size.z * 0.5f &&
                                      solid.min.z < b.center.z + b.size.z * 0.5f;
                EXPECT_FALSE(overlaps)
                    << int(item.kind) << " at " << item.position.x << " " << item.position.z;
            }
            EXPECT_NEAR(item.position.y, item.kind == Kind::ParkedCar ? 0.0f : city.kerbHeight,
                        1e-5f)
                << "on the street, or on the pavement";
        }
        EXPECT_EQ(kinds.size(), 7u) << "every kind of furniture somewhere in the city";
    }
}

// A point to keep clear (a spawn point, a waypoint) takes out what would stand on it, and
// nothing else.
TEST(CityDressing, LeavesOutOnlyWhatStandsNearAPointKeptClear) {
    const CityLayout city = CityLayout::generate(20261222u, 7);
    const CityDressing all = CityDressing::place(city);
    for (const Kind kind : {Kind::StreetLamp, Kind::ParkedCar, Kind::TrafficLight}) {
        SCOPED_TRACE(int(kind));
        const auto spot = std::find_if(all.items.begin(), all.items.end(),
                                       [&](const auto& item) { return item.kind == kind; });
        ASSERT_NE(spot, all.items.end());
        const Vec3 keep[] = {spot->position};
        const CityDressing cleared = CityDressing::place(city, keep);
        std::size_t near = 0;
        for (const CityDressing::Item& item : all.items) {
            const float d = glm::distance(eng::Vec2(item.position.x, item.position.z),
                                          eng::Vec2(keep[0].x, keep[0].z));
            near += item.kind != Kind::Billboard &&
                            d < CityDressing::kKeepClearRadius +
                                    glm::length(CityDressing::footprint(item.kind)) * 1.5f
                        ? 1u
                        : 0u;
        }
        EXPECT_LT(cleared.items.size(), all.items.size());
        EXPECT_GE(cleared.items.size() + near, all.items.size()) << "only the nearby ones go";
        for (const CityDressing::Item& item : cleared.items) {
            if (item.kind != Kind::Billboard) {
                EXPECT_GE(glm::distance(eng::Vec2(item.position.x, item.position.z),
                                        eng::Vec2(keep[0].x, keep[0].z)),
                          CityDressing::kKeepClearRadius);
            }
        }
    }
}

// What is drawn is what is solid: no walking through a drawn car, no bumping into thin air
// beside a lamp post.
TEST(StreetFurniture, EachCollidersCoversWhatIsDrawnOnTheGround) {
    // How far the drawn thing may reach past its collider across its front: a lamp's head, a
    // tree's crown and a sign's plate hang over the pavement above head height.
    const struct {
        Kind kind;
        float overhang;
    } cases[] = {{Kind::StreetLamp, 0.1f}, {Kind::TrafficLight, 0.05f}, {Kind::Bench, 0.01f},
                 {Kind::Planter, 0.6f},    {Kind::ParkedCar, 0.05f},    {Kind::RoadSign, 0.25f}};
    for (const auto& c : cases) {
        const Kind kind = c.kind;
        SCOPED_TRACE(int(kind));
        const auto [lo, hi] = street_furniture::mesh(kind, 0).bounds();
        const Box solid = boundsOf(street_furniture::collider(kind), eng::Mat4(1.0f));
        const float tolerance = c.overhang + 1e-3f;
        EXPECT_NEAR(solid.min.x, lo.x, tolerance);
        EXPECT_NEAR(solid.max.x, hi.x, tolerance);
        EXPECT_NEAR(solid.min.y, 0.0f, 1e-4f) << "from the ground up";
        const auto half = CityDressing::footprint(kind);
        EXPECT_LE(solid.max.x, half.x + 1e-3f) << "within the footprint placement keeps clear";
        EXPECT_LE(solid.max.z, half.y + 1e-3f);
    }
    EXPECT_EQ(street_furniture::collider(Kind::Billboard).triangleCount(), 0u)
        << "billboards stand on roofs, out of everyone's way";
}

} // namespace
