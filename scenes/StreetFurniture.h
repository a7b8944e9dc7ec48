#pragma once

#include "platform/Geometry.h"
#include "platform/render/Mesh.h"
#include "scenes/CityDressing.h"

#include <vector>

// What each piece of the city's dressing looks like and where it is solid, in its own space:
// its foot at the origin, its front (+Z) towards the street. Meshes carry their colours, so a
// block's dressing merges into one mesh and draws in one call.
namespace street_furniture {

// The mesh of an item of that kind and variant; made once per kind and variant and kept.
const eng::Mesh& mesh(CityDressing::Kind kind, int variant);

// What of an item shines by itself (a lamp's head), in the item's own space and apart from
// its mesh; empty for the kinds with no light.
const eng::Mesh& glowMesh(CityDressing::Kind kind);

// The solid boxes of an item that blocks (none for one that does not).
eng::TriangleMesh collider(CityDressing::Kind kind);

// Where an item stands in the city: at its foot, turned to its heading.
eng::Mat4 placement(const CityDressing::Item& item);

} // namespace street_furniture
