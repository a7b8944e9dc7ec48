#include "platform/nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng::nav {
namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr std::uint32_t kCacheMagic = 0x5641'4e4b; // "KNAV"
// Raise when the build or the file layout changes, so old caches are rebuilt.
constexpr std::uint32_t kFormatVersion = 1;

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

struct Input {
    const TriangleMesh& mesh;
    const NavSettings& settings;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
    float bmin[3];
    float bmax[3];
};

struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

rcConfig tileConfig(const NavSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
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
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return false;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return false;
    }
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
    p.walkableHeight = in.settings.agentHeight;
    p.walkableRadius = in.settings.agentRadius;
    p.walkableClimb = in.settings.maxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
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

unsigned nextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

template <class T> void put(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}
template <class T> bool get(std::ifstream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

// Detour trusts tile data blindly: the header's counts lay out the arrays behind it and the
// polygons', detail meshes' and tree nodes' indices reach into those arrays. A checksum only
// catches accidents, so a tile read from a file is held to what our builds write before Detour
// sees it: the arrays fill the tile exactly and every index stays inside its array.
bool tileIsSound(const unsigned char* data, std::int32_t size, const dtNavMeshParams& params) {
    if (size < static_cast<std::int32_t>(sizeof(dtMeshHeader))) {
        return false;
    }
    const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return false;
    }
    for (const int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                            h.detailVertCount, h.detailTriCount, h.bvNodeCount}) {
        if (count < 0 || count > (1 << 24)) {
            return false;
        }
    }
    // Our builds make no off-mesh connections and give every polygon a detail mesh.
    if (h.polyCount == 0 || h.polyCount > params.maxPolys || h.maxLinkCount == 0 ||
        h.offMeshConCount != 0 || h.offMeshBase != h.polyCount ||
        h.detailMeshCount != h.polyCount) {
        return false;
    }
    for (const float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2],
                          h.bvQuantFactor, h.walkableHeight, h.walkableRadius, h.walkableClimb}) {
        if (!std::isfinite(f)) {
            return false;
        }
    }
    auto align4 = [](std::int64_t n) { return (n + 3) & ~std::int64_t{3}; };
    const std::int64_t polys = align4(sizeof(dtMeshHeader)) + align4(12ll * h.vertCount);
    const std::int64_t links = polys + align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
    const std::int64_t details = links + align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
    const std::int64_t detailVerts =
        details + align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    const std::int64_t detailTris = detailVerts + align4(12ll * h.detailVertCount);
    const std::int64_t nodes = detailTris + align4(4ll * h.detailTriCount);
    if (nodes + align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount) != size) {
        return false;
    }
    const auto* poly = reinterpret_cast<const dtPoly*>(data + polys);
    const auto* detail = reinterpret_cast<const dtPolyDetail*>(data + details);
    const unsigned char* tris = data + detailTris;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = poly[i];
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 ||
            p.vertCount > DT_VERTS_PER_POLYGON) {
            return false;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            const bool inside = (p.neis[j] & DT_EXT_LINK) || p.neis[j] <= h.polyCount;
            if (p.verts[j] >= h.vertCount || !inside) {
                return false;
            }
        }
        const dtPolyDetail& d = detail[i];
        if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
            std::int64_t{d.triBase} + d.triCount > h.detailTriCount) {
            return false;
        }
        for (std::uint32_t t = d.triBase; t < d.triBase + d.triCount; ++t) {
            for (int k = 0; k < 3; ++k) {
                if (tris[4 * t + k] >= p.vertCount + d.vertCount) {
                    return false;
                }
            }
        }
    }
    const auto* node = reinterpret_cast<const dtBVNode*>(data + nodes);
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const int i = node[n].i;
        // A leaf names its polygon; any other node how far to skip past its subtree.
        if (i >= 0 ? i >= h.polyCount : (i == INT_MIN || -i > h.bvNodeCount - n)) {
            return false;
        }
    }
    return true;
}

bool paramsAreSound(const dtNavMeshParams& p) {
    return std::isfinite(p.orig[0]) && std::isfinite(p.orig[1]) && std::isfinite(p.orig[2]) &&
           std::isfinite(p.tileWidth) && p.tileWidth > 0.0f && std::isfinite(p.tileHeight) &&
           p.tileHeight > 0.0f && p.maxTiles >= 1 && p.maxTiles <= (1 << 14) && p.maxPolys >= 1 &&
           p.maxPolys <= (1 << 22);
}

} // namespace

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
    const double cellsX = (double(in.bmax[0]) - double(in.bmin[0])) / settings.cellSize;
    const double cellsZ = (double(in.bmax[2]) - double(in.bmin[2])) / settings.cellSize;
    const bool vast = !(cellsX < kMostCells && cellsZ < kMostCells);
    int gw = 0, gh = 0;
    if (!vast) {
        rcCalcGridSize(in.bmin, in.bmax, settings.cellSize, &gw, &gh);
    }
    const int ts = settings.tileSize;
    const int tw = (gw + ts - 1) / ts;
    const int th = (gh + ts - 1) / ts;
    const std::int64_t tileCount = std::int64_t{tw} * th;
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

std::uint64_t buildHash(const TriangleMesh& walkable, const NavSettings& s) {
    std::uint64_t h = fnv(nullptr, 0);
    auto mix = [&h](const void* data, std::size_t size) { h = fnv(data, size, h); };
    const std::uint64_t counts[2] = {walkable.vertices.size(), walkable.indices.size()};
    mix(&kFormatVersion, sizeof kFormatVersion);
    mix(counts, sizeof counts);
    mix(walkable.vertices.data(), walkable.vertices.size() * sizeof(Vec3));
    mix(walkable.indices.data(), walkable.indices.size() * sizeof(std::uint32_t));
    const float values[] = {s.agentRadius, s.agentHeight, s.maxClimb,
                            s.maxSlope,    s.cellSize,    s.cellHeight};
    mix(values, sizeof values);
    mix(&s.tileSize, sizeof s.tileSize);
    return h;
}

bool saveNavMesh(const dtNavMesh& mesh, std::uint64_t hash, const std::filesystem::path& file,
                 std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp.string() + " for writing";
            return false;
        }
        std::int32_t count = 0;
        for (int i = 0; i < mesh.getMaxTiles(); ++i) {
            const dtMeshTile* tile = mesh.getTile(i);
            if (tile && tile->header && tile->dataSize > 0) {
                ++count;
            }
        }
        put(out, kCacheMagic);
        put(out, kFormatVersion);
        put(out, hash);
        put(out, *mesh.getParams());
        put(out, count);
        for (int i = 0; i < mesh.getMaxTiles(); ++i) {
            const dtMeshTile* tile = mesh.getTile(i);
            if (!tile || !tile->header || tile->dataSize <= 0) {
                continue;
            }
            put(out, static_cast<std::uint64_t>(mesh.getTileRef(tile)));
            put(out, static_cast<std::int32_t>(tile->dataSize));
            out.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
            // Detour trusts tile data blindly; the checksum keeps a damaged file from reaching it.
            put(out, fnv(tile->data, static_cast<std::size_t>(tile->dataSize)));
        }
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

NavMeshPtr loadNavMesh(const std::filesystem::path& file, std::uint64_t hash, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no cache";
        return nullptr;
    }
    std::uint32_t magic = 0, version = 0;
    std::uint64_t storedHash = 0;
    dtNavMeshParams params{};
    std::int32_t count = 0;
    if (!get(in, magic) || !get(in, version) || !get(in, storedHash) || !get(in, params) ||
        !get(in, count) || magic != kCacheMagic || version != kFormatVersion ||
        storedHash != hash || !paramsAreSound(params) || count <= 0 || count > params.maxTiles) {
        error = "the header does not match this geometry";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        error = "Detour could not set up the mesh";
        return nullptr;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint64_t ref = 0;
        std::int32_t size = 0;
        if (!get(in, ref) || !get(in, size) || size <= 0 || size > (1 << 28)) {
            error = "a tile record is damaged";
            return nullptr;
        }
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        std::uint64_t checksum = 0;
        if (!data || !in.read(reinterpret_cast<char*>(data), size) || !get(in, checksum)) {
            dtFree(data);
            error = "the file ends inside a tile";
            return nullptr;
        }
        if (checksum != fnv(data, static_cast<std::size_t>(size))) {
            dtFree(data);
            error = "a tile's checksum does not match";
            return nullptr;
        }
        if (!tileIsSound(data, size, params)) {
            dtFree(data);
            error = "a tile's counts or indices do not fit its data";
            return nullptr;
        }
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, static_cast<dtTileRef>(ref),
                                         nullptr))) {
            dtFree(data);
            error = "a tile is damaged";
            return nullptr;
        }
    }
    return mesh;
}

} // namespace eng::nav
