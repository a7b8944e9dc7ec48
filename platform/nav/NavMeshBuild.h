#pragma once

// Recast and Detour behind the navigation system: the tiled mesh build and its cache file.
// Only platform/nav includes this header.

#include "platform/Geometry.h"
#include "platform/nav/NavSettings.h"

#include <cstdint>
#include <filesystem>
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

// Identifies a build: the geometry, the build settings and the format of the cache file.
std::uint64_t buildHash(const TriangleMesh& walkable, const NavSettings& settings);

// Writes every tile; false (with the reason) when the file cannot be written.
bool saveNavMesh(const dtNavMesh& mesh, std::uint64_t hash, const std::filesystem::path& file,
                 std::string& error);
// Reads a cache written for `hash`; null with the reason when it is absent, stale or damaged.
NavMeshPtr loadNavMesh(const std::filesystem::path& file, std::uint64_t hash, std::string& error);

} // namespace eng::nav
