#include "platform/nav/NavMeshCache.h"

#include "platform/FileBytes.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <vector>

namespace eng::nav {
namespace {

constexpr std::uint32_t kCacheMagic = 0x5641'4e4b; // "KNAV"
// Raise when the build or the file layout changes, so old caches are rebuilt.
constexpr std::uint32_t kFormatVersion = 1;

std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
template <class T> void put(std::vector<std::uint8_t>& out, const T& value) {
    putBytes(out, &value, sizeof(T));
}
template <class T> bool get(std::ifstream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

std::int64_t align4(std::int64_t n) {
    return (n + 3) & ~std::int64_t{3};
}

// Where the arrays behind a tile's header begin, as Detour lays them out.
struct TileLayout {
    std::int64_t polys, links, details, detailVerts, detailTris, nodes, end;
};

TileLayout layoutOf(const dtMeshHeader& h) {
    TileLayout l{};
    l.polys = align4(sizeof(dtMeshHeader)) + align4(12ll * h.vertCount);
    l.links = l.polys + align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
    l.details = l.links + align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
    l.detailVerts = l.details + align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    l.detailTris = l.detailVerts + align4(12ll * h.detailVertCount);
    l.nodes = l.detailTris + align4(4ll * h.detailTriCount);
    l.end = l.nodes + align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
    return l;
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
    const TileLayout l = layoutOf(h);
    if (l.end != size) {
        return false;
    }
    const auto* poly = reinterpret_cast<const dtPoly*>(data + l.polys);
    const auto* detail = reinterpret_cast<const dtPolyDetail*>(data + l.details);
    const unsigned char* tris = data + l.detailTris;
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
    const auto* node = reinterpret_cast<const dtBVNode*>(data + l.nodes);
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const int i = node[n].i;
        // A leaf names its polygon; any other node how far to skip past its subtree.
        if (i >= 0 ? i >= h.polyCount : (i == INT_MIN || -i > h.bvNodeCount - n)) {
            return false;
        }
    }
    return true;
}

// Within `margin` of the range lo ... hi; false for a NaN.
bool within(float v, float lo, float hi, float margin) {
    return v >= lo - margin && v <= hi + margin;
}

// Every coordinate Detour reads from a tile is a finite number where the tile belongs: its
// bounds where the mesh's origin and tile size put tile (x, y), its vertices and detail vertices
// inside those bounds, and the boxes of its search tree inside the tile. A NaN or a vertex far
// out crashes Detour's closest-point search; finite numbers at the right place only ever give a
// wrong path. Builds keep every coordinate inside; a cell of slack allows for rounding.
// Only called on a tile whose counts and indices tileIsSound has checked.
bool tileCoordinatesAreSound(const unsigned char* data, const dtNavMeshParams& params) {
    const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
    if (h.layer != 0 || h.x < 0 || h.y < 0 || h.x >= params.maxTiles || h.y >= params.maxTiles ||
        !(h.bvQuantFactor > 0.0f) || !(h.bmin[1] <= h.bmax[1])) {
        return false;
    }
    // A tile is at least 8 cells wide.
    const float cell = 1.0f / h.bvQuantFactor;
    if (!(cell <= params.tileWidth / 8.0f)) {
        return false;
    }
    const float minX = params.orig[0] + static_cast<float>(h.x) * params.tileWidth;
    const float minZ = params.orig[2] + static_cast<float>(h.y) * params.tileHeight;
    if (!within(h.bmin[0], minX, minX, cell) ||
        !within(h.bmax[0], minX + params.tileWidth, minX + params.tileWidth, cell) ||
        !within(h.bmin[2], minZ, minZ, cell) ||
        !within(h.bmax[2], minZ + params.tileHeight, minZ + params.tileHeight, cell)) {
        return false;
    }
    auto inside = [&](const float* v) {
        for (int k = 0; k < 3; ++k) {
            if (!within(v[k], h.bmin[k], h.bmax[k], cell)) {
                return false;
            }
        }
        return true;
    };
    const TileLayout l = layoutOf(h);
    const auto* verts = reinterpret_cast<const float*>(data + align4(sizeof(dtMeshHeader)));
    for (int i = 0; i < h.vertCount; ++i) {
        if (!inside(verts + 3 * i)) {
            return false;
        }
    }
    const auto* detailVerts = reinterpret_cast<const float*>(data + l.detailVerts);
    for (int i = 0; i < h.detailVertCount; ++i) {
        if (!inside(detailVerts + 3 * i)) {
            return false;
        }
    }
    // The tree's boxes are in cells from the tile's corner.
    const float extent[3] = {(h.bmax[0] - h.bmin[0]) * h.bvQuantFactor + 2.0f,
                             (h.bmax[1] - h.bmin[1]) * h.bvQuantFactor + 2.0f,
                             (h.bmax[2] - h.bmin[2]) * h.bvQuantFactor + 2.0f};
    const auto* node = reinterpret_cast<const dtBVNode*>(data + l.nodes);
    for (int n = 0; n < h.bvNodeCount; ++n) {
        for (int k = 0; k < 3; ++k) {
            if (node[n].bmin[k] > node[n].bmax[k] || node[n].bmax[k] > extent[k]) {
                return false;
            }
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
    std::int32_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->dataSize > 0) {
            ++count;
        }
    }
    std::vector<std::uint8_t> out;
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
        putBytes(out, tile->data, static_cast<std::size_t>(tile->dataSize));
        // Detour trusts tile data blindly; the checksum keeps a damaged file from reaching it.
        put(out, fnv(tile->data, static_cast<std::size_t>(tile->dataSize)));
    }
    return writeFileAtomically(file, out, error);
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
        if (!tileCoordinatesAreSound(data, params)) {
            dtFree(data);
            error = "a tile's coordinates are not finite or lie outside its place";
            return nullptr;
        }
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, static_cast<dtTileRef>(ref),
                                         nullptr))) {
            dtFree(data);
            error = "a tile is damaged";
            return nullptr;
        }
    }
    if (in.peek() != std::ifstream::traits_type::eof()) {
        error = "bytes follow the last tile";
        return nullptr;
    }
    return mesh;
}

} // namespace eng::nav
