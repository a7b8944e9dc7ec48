#pragma once

#include "platform/render/Mesh.h"
#include "scenes/CityLayout.h"

// The city's buildings as three merged meshes, one for each material of CityMaterials, with
// texture coordinates in metres so a window is the same size on every tower: the walls above
// the ground floor with their window grids, the ground floors with their shop fronts, and the
// roofs with a parapet and what stands on them (plant boxes, a stair house, a water tank). Each
// building's vertex alpha is the share of its windows lit (see Material.h); each picks its own
// window of the facade's repeat, so neighbours show different lights.
struct BuildingMeshes {
    eng::Mesh facades, shopFronts, roofs;
};

// The buildings moved by `offset`, standing on `base` (the pavements' top).
BuildingMeshes buildBuildingMeshes(const std::vector<CityLayout::Building>& buildings,
                                   eng::Vec3 offset, float base);
