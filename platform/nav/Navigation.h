#pragma once

#include "platform/EngineSystem.h"
#include "platform/Geometry.h"
#include "platform/LibraryTimer.h"
#include "platform/nav/NavSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;

namespace eng {

class NavMeshAgent;

// The navigation mesh of the loaded scene and the crowd that moves its agents. Added once per
// world (`world.addSystem<Navigation>(world.services().dataDir)`); a scene builder hands it the
// scene's static walkable geometry with `build`. Agents move after every update, before
// lateUpdate, in steps of at most kMaxCrowdStep of game time, so a long frame does not scatter
// them and a paused game (time scale 0) holds them still.
class Navigation : public EngineSystem {
public:
    static constexpr float kMaxCrowdStep = 0.05f;
    // Cached meshes are named this prefix, the hash of their geometry and settings, and ".bin".
    static constexpr std::string_view kCacheFilePrefix = "navmesh-";

    // Meshes are cached in `cacheDir` (none when empty), one file per geometry and settings.
    explicit Navigation(std::filesystem::path cacheDir = {});
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh from walkable triangles (those whose cross(v1 - v0, v2 - v0) points up,
    // the winding of boxTriangles), or loads it from the cache. Replaces any mesh before it;
    // agents go onto the new mesh on the next frame. On failure it logs why, keeps no mesh, and
    // every agent stands still.
    bool build(const TriangleMesh& walkable, const NavSettings& settings = {});
    void clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    bool loadedFromCache() const { return fromCache_; }
    // The cache file for that geometry and those settings (empty without a cache folder).
    std::filesystem::path cacheFile(const TriangleMesh& walkable,
                                    const NavSettings& settings) const;
    const NavSettings& settings() const { return settings_; }

    // The nearest point of the mesh within the settings' query box around `point`, at the
    // height of the walkable surface there.
    std::optional<Vec3> sampleNearest(Vec3 point) const;
    std::optional<Vec3> sampleNearest(Vec3 point, Vec3 halfExtents) const;
    // A point anywhere on the mesh (on the walkable surface); the sequence repeats from run to
    // run.
    std::optional<Vec3> randomPoint();
    // The corners of the shortest path, from the snapped start to the snapped end; empty when
    // either end is off the mesh or no path joins them.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    std::size_t agentCount() const;
    // Detour's own crowd updates, timed when switched on.
    LibraryTimer& detourTime() { return detourTime_; }

    void afterUpdate(World& world, float dt) override;
    void sceneUnloading(World& world) override;

private:
    friend class NavMeshAgent;
    struct Mesh;

    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    bool requestDestination(NavMeshAgent& agent);
    void place(NavMeshAgent& agent);
    void unplace(NavMeshAgent& agent);
    void syncParameters(NavMeshAgent& agent);
    void follow(NavMeshAgent& agent, float dt);
    float remainingDistance(const NavMeshAgent& agent) const;
    unsigned long long snap(Vec3 point, Vec3& snapped) const; // 0: off the mesh
    Vec3 ground(Vec3 onMesh) const; // the point on the walkable surface under a mesh point

    std::filesystem::path cacheDir_;
    NavSettings settings_;
    std::unique_ptr<Mesh> mesh_;
    bool fromCache_ = false;
    std::vector<NavMeshAgent*> agents_;
    std::uint32_t randomState_ = 0x2545f491u;
    LibraryTimer detourTime_;
};

} // namespace eng
