#pragma once

// The navigation mesh's cache file: one per geometry and build settings, so a scene built before
// loads its mesh instead of building it. Only platform/nav includes this header.

#include "platform/nav/NavMeshBuild.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace eng::nav {

// Identifies a build: the geometry, the build settings and the format of the cache file.
std::uint64_t buildHash(const TriangleMesh& walkable, const NavSettings& settings);

// Writes every tile; false (with the reason) when the file cannot be written.
bool saveNavMesh(const dtNavMesh& mesh, std::uint64_t hash, const std::filesystem::path& file,
                 std::string& error);
// Reads a cache written for `hash`; null with the reason when it is absent, stale or damaged.
// Detour trusts tile data blindly, so every count, index and coordinate it will read is checked
// first, and a file with more than its tiles is refused too.
NavMeshPtr loadNavMesh(const std::filesystem::path& file, std::uint64_t hash, std::string& error);

} // namespace eng::nav
