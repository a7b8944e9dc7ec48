#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

// Triangles in one coordinate frame: what colliders, the navigation mesh and meshes share.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices; // three per triangle

    void append(const TriangleMesh& other, const Mat4& transform);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// An axis-aligned box of `size` centred on the origin, 12 triangles facing outwards.
TriangleMesh boxTriangles(Vec3 size);

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
};

} // namespace eng
