#pragma once

#include "platform/Math.h"

namespace eng {

// How the navigation mesh is built from walkable triangles and how points are snapped to it.
// Lengths in world units, the slope in degrees.
struct NavSettings {
    float agentRadius = 0.5f; // the mesh keeps this far from walls and edges
    float agentHeight = 2.0f; // the clearance an agent needs under ceilings and overhangs
    float maxClimb = 0.4f;    // the highest step an agent walks up
    float maxSlope = 45.0f;   // steeper triangles are not walkable
    float cellSize = 0.2f;    // the horizontal grain of the mesh
    float cellHeight = 0.1f;  // the vertical grain
    int tileSize = 64;        // cells along a tile's side; the mesh is built tile by tile
    int maxAgents = 1024;     // agents the crowd can hold at once
    // Half extents of the box in which a point looks for the nearest mesh polygon.
    Vec3 queryExtents{2.0f, 4.0f, 2.0f};
};

} // namespace eng
