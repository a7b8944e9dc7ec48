/*
 * Turns triangles into a tiled Detour navigation mesh by running the Recast steps once per tile.
 * buildNavMesh checks the input, marks triangles by slope, records their x and z extents and sizes
 * the tile grid. buildTile then voxelises the triangles near one tile and returns a block of
 * Detour data, which the mesh takes over. The shared Input must be filled before the first tile is
 * built. Tiles without surface are skipped, but a failure in one tile drops the whole mesh and
 * leaves the reason in the error string.
 */
#include "platform/nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::nav {
namespace {

// Detour's standard query filter matches polygons by flag bits, so a polygon without flags would
// be passed over.
constexpr unsigned short kWalkableFlag = 1;

// Keeps the first error Recast reports, for the one log line of a failed build.
class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) {
            firstError.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
        }
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// What all tiles share. The two references must outlive the build; tris holds three vertex indices
// per triangle, and areas and the extents hold one entry per triangle.
struct Input {
    const TriangleMesh& mesh;
    const NavSettings& settings;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
    float bmin[3];
    float bmax[3];
};

// The bytes come from Detour's allocator: the holder gives them to the mesh or frees them with
// dtFree. An empty tile leaves data null.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

rcConfig tileConfig(const NavSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so voxel rounding errs towards the
    // stricter agent. With cells 0.2 high, an agent of 1.9 needs 10 cells and a climb of 0.5 gives
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border lets neighbouring tiles agree on their shared edges.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The field covers the tile plus a border on both sides: 64 cells with a radius of 2 have a
    // border of 5 and make 74.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// One tile's Detour data, or none for a tile without walkable surface.
bool buildTile(Input& in, int tx, int ty, RecastContext& ctx, TileData& out) {
    rcConfig cfg = tileConfig(in.settings);
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The bounds grow by the border, so that geometry just outside the tile still shapes erosion
    // and regions near its edges.
    cfg.bmin[0] = in.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = in.bmin[1];
    cfg.bmin[2] = in.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = in.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = in.bmax[1];
    cfg.bmax[2] = in.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return false;
    }
    const float* verts = &in.mesh.vertices[0].x;
    bool any = false;
    const std::size_t triCount = in.tris.size() / 3;
    for (std::size_t t = 0; t < triCount; ++t) {
        // Only x and z are compared, since each tile spans the mesh's full height. A triangle
        // whose box touches the tile may still miss it; rasterising clips that.
        if (in.triMaxX[t] < cfg.bmin[0] || in.triMinX[t] > cfg.bmax[0] ||
            in.triMaxZ[t] < cfg.bmin[2] || in.triMinZ[t] > cfg.bmax[2]) {
            continue;
        }
        any = true;
        if (!rcRasterizeTriangle(&ctx, verts + 3 * in.tris[3 * t], verts + 3 * in.tris[3 * t + 1],
                                 verts + 3 * in.tris[3 * t + 2], in.areas[t], *solid,
                                 cfg.walkableClimb)) {
            return false;
        }
    }
    if (!any) {
        return true;
    }
    // The order matters: low obstacles that can be stepped onto become walkable first, then the
    // ledge and headroom filters take away spans where the agent cannot stand.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return false;
    }
    solid.reset();
    // Erosion pulls the surface back from walls by the agent's radius, so paths can treat the
    // agent as a point. rcBuildRegions needs the distance field built before it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return false;
    }
    // Filtering, erosion or the minimum region area can remove all surface, which makes an empty
    // tile and not an error.
    if (cset->nconts == 0) {
        return true;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return false;
    }
    if (pmesh->npolys == 0) {
        return true;
    }
    // Polygon corners are 16-bit indices, and 0xffff is Recast's mark for an unused corner.
    if (pmesh->nverts >= 0xffff) {
        ctx.firstError = "a tile has too many vertices; lower the tile size";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = kWalkableFlag;
        }
    }
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These are in world units, unlike the cell counts of the same names in cfg.
    p.walkableHeight = in.settings.agentHeight;
    p.walkableRadius = in.settings.agentRadius;
    p.walkableClimb = in.settings.maxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // rcBuildContours has already taken the border off these bounds; those in cfg still include it
    // and would shift the tile.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        ctx.firstError = "Detour refused a tile's data";
        return false;
    }
    return true;
}

// Returns the reason for a refusal, or an empty string. It must run first, because the later steps
// use the vertices and indices without checking them.
std::string checkInput(const TriangleMesh& mesh, const NavSettings& s) {
    if (mesh.triangleCount() == 0 || mesh.vertices.empty()) {
        return "no walkable triangles";
    }
    if (mesh.indices.size() % 3 != 0) {
        return "the index count is not a multiple of 3";
    }
    for (std::uint32_t i : mesh.indices) {
        if (i >= mesh.vertices.size()) {
            return "a triangle index is out of range";
        }
    }
    for (const Vec3& v : mesh.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "a vertex is not a finite number";
        }
    }
    // The negated comparisons also refuse a NaN, which a plain "<= 0" would let through.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        s.agentRadius < 0.0f || s.maxClimb < 0.0f || s.tileSize < 8 || s.tileSize > 1024) {
        return "the settings are out of range (cell size, cell height and agent height above 0, "
               "tile size 8 to 1024)";
    }
    return {};
}

int ilog2(unsigned v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// The smallest power of two not below v: 5 gives 8, 8 stays 8 and 0 gives 1. The caller clamps v
// to 32768, far below where the shift would wrap to 0.
unsigned nextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

} // namespace

// Detour meshes need Detour's own free function, which also releases the tiles added with
// DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMeshPtr buildNavMesh(const TriangleMesh& walkable, const NavSettings& settings,
                        std::string& error) {
    error = checkInput(walkable, settings);
    if (!error.empty()) {
        return nullptr;
    }
    Input in{walkable, settings, {}, {}, {}, {}, {}, {}, {}, {}};
    in.tris.assign(walkable.indices.begin(), walkable.indices.end());
    const int nt = static_cast<int>(walkable.triangleCount());
    const int nv = static_cast<int>(walkable.vertices.size());
    const float* verts = &walkable.vertices[0].x;
    RecastContext ctx;
    // Marking only sets triangles flat enough to walk on, so the rest must start at 0, Recast's
    // unwalkable area. Those are still rasterised and act as obstacles.
    in.areas.assign(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, settings.maxSlope, verts, nv, in.tris.data(), nt,
                            in.areas.data());
    rcCalcBounds(verts, nv, in.bmin, in.bmax);
    for (int t = 0; t < nt; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = walkable.vertices[static_cast<std::size_t>(in.tris[3 * t + k])];
            lo[0] = std::min(lo[0], v.x);
            hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z);
            hi[1] = std::max(hi[1], v.z);
        }
        in.triMinX.push_back(lo[0]);
        in.triMaxX.push_back(hi[0]);
        in.triMinZ.push_back(lo[1]);
        in.triMaxZ.push_back(hi[1]);
    }

    // A vertex far out (an object parked out of sight) must not overflow the grid's integers.
    constexpr double kMostCells = 1 << 30;
    // Counted in double before rcCalcGridSize converts to int, since converting a value past int's
    // range is undefined.
    const double cellsX = (double(in.bmax[0]) - double(in.bmin[0])) / settings.cellSize;
    const double cellsZ = (double(in.bmax[2]) - double(in.bmin[2])) / settings.cellSize;
    const bool vast = !(cellsX < kMostCells && cellsZ < kMostCells);
    int gw = 0, gh = 0;
    if (!vast) {
        rcCalcGridSize(in.bmin, in.bmax, settings.cellSize, &gw, &gh);
    }
    const int ts = settings.tileSize;
    // Rounds up so that a partly covered last column gets a tile: 130 cells in tiles of 64 give 3.
    const int tw = (gw + ts - 1) / ts;
    const int th = (gh + ts - 1) / ts;
    const std::int64_t tileCount = std::int64_t{tw} * th;
    // 20 tiles round up to 32 and take 5 bits. The clamp keeps the cast in range, and anything
    // above 16384 tiles still yields 15 bits, which the next check refuses.
    const int tileBits = ilog2(nextPow2(
        static_cast<unsigned>(std::clamp<std::int64_t>(tileCount, 1, std::int64_t{1} << 15))));
    if (vast || tileBits > 14) {
        error = "the area needs more than 16384 tiles; raise the cell size or the tile size";
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, in.bmin);
    params.tileWidth = static_cast<float>(ts) * settings.cellSize;
    params.tileHeight = params.tileWidth;
    // Detour's 32-bit references need at least 10 bits for the salt, so tiles and polygons share
    // 22. With 5 tile bits there are 32 tile slots and 17 bits left, for 131072 polygons per tile.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        error = "Detour could not set up the mesh";
        return nullptr;
    }
    int tiles = 0;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            TileData tile;
            if (!buildTile(in, x, y, ctx, tile)) {
                error = ctx.firstError.empty() ? "Recast failed on a tile" : ctx.firstError;
                return nullptr;
            }
            if (tile.data) {
                // With DT_TILE_FREE_DATA the mesh owns the block once addTile succeeds; after a
                // failure it is still ours to free.
                if (dtStatusFailed(
                        mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                    dtFree(tile.data);
                    error = "Detour could not add a tile";
                    return nullptr;
                }
                ++tiles;
            }
        }
    }
    if (tiles == 0) {
        error = "no walkable surface (check the slope, the climb and the agent size against the "
                "geometry)";
        return nullptr;
    }
    return mesh;
}

} // namespace eng::nav
