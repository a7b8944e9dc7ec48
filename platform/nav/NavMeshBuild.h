#pragma once

// Recast and Detour behind the navigation system: the tiled mesh build.
// Only platform/nav includes this header.

#include "platform/Geometry.h"
#include "platform/nav/NavSettings.h"

#include <memory>
#include <string>

class dtNavMesh;

namespace eng::nav {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Builds the mesh, or returns null with the reason in `error`.
NavMeshPtr buildNavMesh(const TriangleMesh& walkable, const NavSettings& settings,
                        std::string& error);

} // namespace eng::nav
