/*
 * Answers how high the walkable ground is under a point. The constructor filters the triangles by
 * slope and files each one in the grid cells its ground-plane bounds cover; heightAt then tests
 * only the triangles of one cell. The grid is fixed after construction, and x and z map to the x
 * and y of its 2D vectors.
 */
#include "platform/nav/SurfaceHeight.h"

#include <algorithm>
#include <cmath>

namespace eng::nav {
namespace {

// Beyond this the cells grow instead, so a huge area costs at most 65,536 cells.
constexpr int kMaxCellsPerSide = 256;

} // namespace

SurfaceHeight::SurfaceHeight(const TriangleMesh& walkable, float maxSlope, float cell) {
    // Compares cosines to avoid an angle per triangle: a 45 degree limit gives about 0.707, so a
    // normal with an upward part of 0.6 is too steep and is dropped. Triangles facing down have a
    // negative part and go too.
    const float minUp = std::cos(glm::radians(std::clamp(maxSlope, 0.0f, 90.0f)));
    Vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t t = 0; t + 2 < walkable.indices.size(); t += 3) {
        const std::uint32_t i0 = walkable.indices[t], i1 = walkable.indices[t + 1],
                            i2 = walkable.indices[t + 2];
        // A triangle with an index outside the vertices is skipped, not read.
        if (i0 >= walkable.vertices.size() || i1 >= walkable.vertices.size() ||
            i2 >= walkable.vertices.size()) {
            continue;
        }
        const Triangle tri{walkable.vertices[i0], walkable.vertices[i1], walkable.vertices[i2]};
        const Vec3 n = glm::cross(tri.b - tri.a, tri.c - tri.a);
        const float len = glm::length(n);
        // The length test comes first because a triangle without area would divide by zero.
        if (len <= 0.0f || n.y / len < minUp) {
            continue;
        }
        triangles_.push_back(tri);
        for (const Vec3& v : {tri.a, tri.b, tri.c}) {
            lo = glm::min(lo, Vec2(v.x, v.z));
            hi = glm::max(hi, Vec2(v.x, v.z));
        }
    }
    if (triangles_.empty()) {
        // Leaves the grid empty, which heightAt takes as no surface anywhere.
        return;
    }
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // A span of 100 keeps cells of 4 units, while a span of 2048 raises them to 8.
    cell_ = std::max(cell, span / float(kMaxCellsPerSide));
    origin_ = lo;
    // The extra cell holds points on the far edge: 100 / 4 is index 25, which needs 26 columns.
    width_ = static_cast<int>((hi.x - lo.x) / cell_) + 1;
    depth_ = static_cast<int>((hi.y - lo.y) / cell_) + 1;
    cells_.resize(static_cast<std::size_t>(width_ * depth_));
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        const Triangle& tri = triangles_[t];
        const float minX = std::min({tri.a.x, tri.b.x, tri.c.x});
        const float maxX = std::max({tri.a.x, tri.b.x, tri.c.x});
        const float minZ = std::min({tri.a.z, tri.b.z, tri.c.z});
        const float maxZ = std::max({tri.a.z, tri.b.z, tri.c.z});
        const int x0 = std::clamp(int((minX - origin_.x) / cell_), 0, width_ - 1);
        const int x1 = std::clamp(int((maxX - origin_.x) / cell_), 0, width_ - 1);
        const int z0 = std::clamp(int((minZ - origin_.y) / cell_), 0, depth_ - 1);
        const int z1 = std::clamp(int((maxZ - origin_.y) / cell_), 0, depth_ - 1);
        // Bounds may cover cells the triangle itself misses; that costs a test in heightAt but
        // never loses a hit.
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                cells_[static_cast<std::size_t>(cellIndex(x, z))].push_back(static_cast<int>(t));
            }
        }
    }
}

std::optional<float> SurfaceHeight::heightAt(Vec3 p, float above, float below) const {
    if (cells_.empty()) {
        return std::nullopt;
    }
    // Rounds down, since a plain cast would turn -0.5 into cell 0 and let a point outside the grid
    // pass.
    const int x = int(std::floor((p.x - origin_.x) / cell_));
    const int z = int(std::floor((p.z - origin_.y) / cell_));
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) {
        return std::nullopt;
    }
    std::optional<float> best;
    for (int t : cells_[static_cast<std::size_t>(cellIndex(x, z))]) {
        const Triangle& tri = triangles_[static_cast<std::size_t>(t)];
        // Barycentric coordinates in the ground plane.
        const Vec2 a(tri.a.x, tri.a.z), b(tri.b.x, tri.b.z), c(tri.c.x, tri.c.z), q(p.x, p.z);
        const Vec2 v0 = b - a, v1 = c - a, v2 = q - a;
        const float den = v0.x * v1.y - v1.x * v0.y;
        // This is twice the triangle's signed area seen from above; near zero it has no usable
        // inside and would spoil the divisions.
        if (std::abs(den) < 1e-12f) {
            continue;
        }
        // The weights of corners b and c; a takes the rest. With heights 0, 2 and 4 and weights of
        // 0.25 and 0.5, the surface is at 2.5.
        const float u = (v2.x * v1.y - v1.x * v2.y) / den;
        const float v = (v0.x * v2.y - v2.x * v0.y) / den;
        constexpr float kEdge = -1e-4f; // points on a shared edge belong to both triangles
        if (u < kEdge || v < kEdge || u + v > 1.0f - kEdge) {
            continue;
        }
        const float h = tri.a.y + u * (tri.b.y - tri.a.y) + v * (tri.c.y - tri.a.y);
        if (h <= p.y + above && h >= p.y - below && (!best || h > *best)) {
            best = h;
        }
    }
    return best;
}

} // namespace eng::nav
