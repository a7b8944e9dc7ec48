#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <vector>

// The city of the level scene as plain data, made from a fixed seed so every run and every
// machine sees the same streets: a square grid of blocks with streets between them, each block
// holding a few buildings of several heights (some taller than a helicopter may fly).
struct CityLayout {
    struct Building {
        eng::Vec3 center; // the middle of its footprint on the ground (y = 0)
        eng::Vec3 size;
        eng::Vec4 color;
        float litShare = 1.0f; // the share of its windows lit, 0-1
    };

    float blockSize = 36.0f; // a block's side, buildings included
    float streetWidth = 14.0f;
    float kerbHeight = 0.15f; // the pavements' top over the street; low enough to walk up
    int blocksPerSide = 8;
    std::vector<Building> buildings;

    // The side of the whole city, streets included; it is centred on the origin.
    float extent() const { return float(blocksPerSide) * (blockSize + streetWidth) + streetWidth; }
    // The middle of the street crossing east and north of block (i, j); i, j from 0 to
    // blocksPerSide (0 is the west or south edge of the city).
    eng::Vec3 crossing(int i, int j) const;

    static CityLayout generate(std::uint32_t seed, int blocksPerSide = 8);
};
