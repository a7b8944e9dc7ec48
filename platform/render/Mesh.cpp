/*
 * Builds basic shapes and merges meshes as indexed triangle lists. The builders add vertices and
 * triangles through small helpers, front faces running clockwise seen from outside, and call touch
 * once at the end. Positions, normals, uvs and colours are parallel arrays with one entry a
 * vertex, and the indices point into them. The revision number tells one state of a mesh from
 * another, so code that edits the arrays itself has to call touch afterwards.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// Each change takes a number no mesh had before, so an uploaded copy never matches by chance.
std::atomic<std::uint64_t> nextRevision{1};

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Adds to all four arrays so they stay the same length; white leaves a later colour multiplication
// unchanged.
void addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.emplace_back(1.0f);
}

void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad facing `normal`, its up edge along `up`; seen from outside, `right` = normal x up
// points right, and the corners run clockwise, which is the front face of every mesh here.
void addFace(Mesh& m, Vec3 centre, Vec3 normal, Vec3 up, Vec2 halfSize, Vec2 uvRepeat) {
    // normal and up must be unit length and at right angles, or the quad comes out with the wrong
    // size.
    const Vec3 right = glm::cross(normal, up) * halfSize.x;
    const Vec3 upEdge = up * halfSize.y;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    addVertex(m, centre - right - upEdge, normal, {0.0f, 0.0f});
    addVertex(m, centre - right + upEdge, normal, {0.0f, uvRepeat.y});
    addVertex(m, centre + right + upEdge, normal, uvRepeat);
    addVertex(m, centre + right - upEdge, normal, {uvRepeat.x, 0.0f});
    addTriangle(m, base, base + 1, base + 2);
    addTriangle(m, base, base + 2, base + 3);
}

// A point on a circle of the xz plane; angle 0 is +Z, a quarter turn is +X.
Vec3 ring(float angle, float radius, float y) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// A disc of the cylinder or the cone, facing up (top) or down.
void addCap(Mesh& m, float radius, float y, int segments, bool top) {
    const Vec3 normal = top ? kUp : -kUp;
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    addVertex(m, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    // One rim vertex more than there are segments: the last repeats the first, so the triangles
    // need no wrap-around. With 8 segments the rim is centre + 1 to centre + 9.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        addVertex(m, ring(a, radius, y), normal,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const auto p0 = centre + 1 + static_cast<std::uint32_t>(i);
        if (top) {
            addTriangle(m, centre, p0, p0 + 1);
        } else {
            addTriangle(m, centre, p0 + 1, p0);
        }
    }
}

} // namespace

void Mesh::touch() {
    revision_ = nextRevision.fetch_add(1);
}

// Copies the other mesh in, its indices shifted past the vertices already here. It has to be a
// different mesh, since the loop reads its size while this one grows.
void Mesh::append(const Mesh& other, const Mat4& transform, Vec4 color) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // stretched by 2 along x, (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        // Missing normals, uvs and colours become up, 0 and white, so the arrays stay parallel.
        const Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : kUp;
        normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : kUp);
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
        colors.push_back((i < other.colors.size() ? other.colors[i] : Vec4(1.0f)) * color);
    }
    // A mirroring transform turns the winding over; swap two corners to keep faces outwards.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Leftover indices that make no whole triangle are dropped: 7 give two triangles.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = base + other.indices[i];
        const std::uint32_t b = base + other.indices[i + 1];
        const std::uint32_t c = base + other.indices[i + 2];
        if (mirrored) {
            addTriangle(*this, a, c, b);
        } else {
            addTriangle(*this, a, b, c);
        }
    }
    touch();
}

TriangleMesh Mesh::triangles() const {
    return {positions, indices};
}

std::pair<Vec3, Vec3> Mesh::bounds() const {
    if (positions.empty()) {
        // An empty mesh gives the same box as a single vertex at the origin.
        return {Vec3(0.0f), Vec3(0.0f)};
    }
    Vec3 lo = positions.front(), hi = positions.front();
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

Mesh boxMesh(Vec3 size) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    // Each face has its own four vertices, 24 in all, so normals do not blend over the edges. Half
    // sizes go width first, along normal x up, which is why the left and right faces take z before
    // y.
    addFace(m, {0.0f, 0.0f, -h.z}, -kForward, kUp, {h.x, h.y}, Vec2(1.0f));
    addFace(m, {0.0f, 0.0f, h.z}, kForward, kUp, {h.x, h.y}, Vec2(1.0f));
    addFace(m, {-h.x, 0.0f, 0.0f}, -kRight, kUp, {h.z, h.y}, Vec2(1.0f));
    addFace(m, {h.x, 0.0f, 0.0f}, kRight, kUp, {h.z, h.y}, Vec2(1.0f));
    addFace(m, {0.0f, h.y, 0.0f}, kUp, kForward, {h.x, h.z}, Vec2(1.0f));
    addFace(m, {0.0f, -h.y, 0.0f}, -kUp, -kForward, {h.x, h.z}, Vec2(1.0f));
    m.touch();
    return m;
}

Mesh planeMesh(Vec2 size, Vec2 uvRepeat) {
    Mesh m;
    addFace(m, Vec3(0.0f), kUp, kForward, size * 0.5f, uvRepeat);
    m.touch();
    return m;
}

Mesh cylinderMesh(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Mesh m;
    // The first and last columns share a place but not a u: with one column for both, the last
    // segment would run the whole texture backwards.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = kTau * u;
        const Vec3 n = ring(a, 1.0f, 0.0f);
        addVertex(m, ring(a, radius, -h), n, {u, 0.0f});
        addVertex(m, ring(a, radius, h), n, {u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate, so segment i starts at 2i. This counts on the sides
        // going in before the caps.
        const auto b0 = static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        addTriangle(m, b0, b1, t1);
        addTriangle(m, b0, t1, t0);
    }
    addCap(m, radius, h, segments, true);
    addCap(m, radius, -h, segments, false);
    m.touch();
    return m;
}

Mesh coneMesh(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Mesh m;
    // The side leans in by radius over height, so its normal tilts up by the same ratio.
    auto sideNormal = [&](float a) {
        // With radius 3 and height 4 the normal at angle 0 is (0, 0.6, 0.8), at right angles to
        // the slope (0, 4, -3).
        return glm::normalize(Vec3(height * std::sin(a), radius, height * std::cos(a)));
    };
    for (int i = 0; i < segments; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float a0 = kTau * u0, a1 = kTau * u1;
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        addVertex(m, ring(a0, radius, -h), sideNormal(a0), {u0, 0.0f});
        addVertex(m, ring(a1, radius, -h), sideNormal(a1), {u1, 0.0f});
        // Each segment has its own tip with the normal of the segment's middle, as no single
        // normal would suit all sides.
        addVertex(m, {0.0f, h, 0.0f}, sideNormal(0.5f * (a0 + a1)), {0.5f * (u0 + u1), 1.0f});
        addTriangle(m, base, base + 1, base + 2);
    }
    addCap(m, radius, -h, segments, false);
    m.touch();
    return m;
}

Mesh sphereMesh(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    // One column more than segments, for the seam. 8 segments and 4 rings give 5 rows of 9, so 45
    // vertices, and 48 triangles.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = std::numbers::pi_v<float> * v; // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n = ring(kTau * u, std::sin(polar), std::cos(polar));
            addVertex(m, n * radius, n, {u, 1.0f - v});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto t0 = static_cast<std::uint32_t>(r) * columns + static_cast<std::uint32_t>(s);
            const auto t1 = t0 + 1, b0 = t0 + columns, b1 = b0 + 1;
            // The rows at the poles collapse to a point: one triangle each there.
            if (r != 0) {
                addTriangle(m, b0, t1, t0);
            }
            if (r != rings - 1) {
                addTriangle(m, b0, b1, t1);
            }
        }
    }
    m.touch();
    return m;
}

Mesh meshFromTriangles(const TriangleMesh& triangles) {
    Mesh m;
    // Triangles share no vertices here, so each keeps its own flat normal.
    for (std::size_t i = 0; i + 2 < triangles.indices.size(); i += 3) {
        const Vec3 a = triangles.vertices[triangles.indices[i]];
        const Vec3 b = triangles.vertices[triangles.indices[i + 1]];
        const Vec3 c = triangles.vertices[triangles.indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction to normalize and gets up instead.
        n = glm::length(n) > 0.0f ? glm::normalize(n) : kUp;
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        addVertex(m, a, n, {0.0f, 0.0f});
        addVertex(m, b, n, {0.0f, 1.0f});
        addVertex(m, c, n, {1.0f, 1.0f});
        addTriangle(m, base, base + 1, base + 2);
    }
    m.touch();
    return m;
}

void MeshMerger::add(const Mesh& part, const Mat4& transform, Vec4 color) {
    // append calls touch, so the merged mesh has a new revision after each part.
    mesh_.append(part, transform, color);
}

} // namespace eng
