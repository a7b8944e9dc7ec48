#pragma once

#include "platform/Math.h"
#include "scenes/CityLayout.h"

#include <span>
#include <vector>

// The street furniture of a city, placed by rule from its layout, so it is the same on every
// run: along each side of every block, on the pavement just inside the kerb, a lamp between
// two trees in planters and, on every other side, a bench; traffic lights on the four corners
// of each block; a road sign on one corner; cars parked along the kerb on a third of the
// streets' sides; billboards of the maker's
// brands on the roofs of some low buildings, facing the street.
//
// What it keeps clear:
//   - the streets' middle: nothing stands within `kStreetMiddleClear` of a street's centre
//     line (patrols, spawn points and enemies waiting up the street all stand on it), and the
//     crossings are empty;
//   - the buildings: an item that would touch one is left out;
//   - `keepClear`: an item within `kKeepClearRadius` of one of those points is left out.
struct CityDressing {
    enum class Kind { StreetLamp, TrafficLight, Bench, Planter, ParkedCar, RoadSign, Billboard };

    struct Item {
        Kind kind;
        eng::Vec3 position; // the item's foot: on the pavement, on the street or on a roof
        float heading;      // degrees about y; the item's front faces the street it serves
        int block;          // i * blocksPerSide + j of the block it belongs to
        int variant;        // a colour, a tree or a brand
    };

    // Half its extent across its front (x) and front to back (z), before it is turned.
    static eng::Vec2 footprint(Kind kind);
    // Whether it stands in the way (and gets a collider).
    static bool blocks(Kind kind);

    static constexpr float kStreetMiddleClear = 4.5f;
    static constexpr float kKeepClearRadius = 3.0f;
    static constexpr int kBrandCount = 3;

    std::vector<Item> items;

    static CityDressing place(const CityLayout& city, std::span<const eng::Vec3> keepClear = {});
};
