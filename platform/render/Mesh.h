#pragma once

#include "platform/Geometry.h"
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Triangles with what drawing needs per vertex: a normal, texture coordinates and a colour
// (white unless a merged mesh keeps the colours of its parts). Built in code; the renderer
// uploads a mesh once and keeps it while someone holds it.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs; // (0, 0) is a picture's bottom left, v counts up
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices; // three per triangle, wound clockwise seen from outside

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Changes whenever a builder below changes the mesh, so an uploaded copy is refreshed.
    std::uint64_t revision() const { return revision_; }
    void touch();

    // Adds another mesh moved by `transform` (normals follow it), tinted by `color`.
    void append(const Mesh& other, const Mat4& transform, Vec4 color = Vec4(1.0f));
    // The same triangles for colliders and the navigation mesh.
    TriangleMesh triangles() const;
    // Local bounds (min, max); both zero for an empty mesh.
    std::pair<Vec3, Vec3> bounds() const;

private:
    std::uint64_t revision_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Primitives centred on the origin (the plane lies in y = 0 facing up; the cone and the
// cylinder stand on the y axis, centred halfway up).
Mesh boxMesh(Vec3 size);
Mesh planeMesh(Vec2 size, Vec2 uvRepeat = Vec2(1.0f));
Mesh cylinderMesh(float radius, float height, int segments = 16);
Mesh coneMesh(float radius, float height, int segments = 16);
Mesh sphereMesh(float radius, int segments = 16, int rings = 12);

// A flat-shaded copy from triangles (a collider's or a navigation mesh's), every face its own
// normal.
Mesh meshFromTriangles(const TriangleMesh& triangles);

// Collects static parts into one mesh, so a whole city block draws in one call.
class MeshMerger {
public:
    void add(const Mesh& part, const Mat4& transform, Vec4 color = Vec4(1.0f));
    const Mesh& mesh() const { return mesh_; }
    MeshPtr finish() { return std::make_shared<const Mesh>(std::move(mesh_)); }

private:
    Mesh mesh_;
};

inline MeshPtr share(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

} // namespace eng
