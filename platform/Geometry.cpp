#include "platform/Geometry.h"

namespace eng {

void TriangleMesh::append(const TriangleMesh& other, const Mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& v : other.vertices) {
        vertices.push_back(Vec3(transform * Vec4(v, 1.0f)));
    }
    for (std::uint32_t i : other.indices) {
        indices.push_back(base + i);
    }
}

TriangleMesh boxTriangles(Vec3 size) {
    const Vec3 h = size * 0.5f;
    TriangleMesh m;
    m.vertices = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                  {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // Wound clockwise seen from outside, which faces outwards in this left-handed frame.
    m.indices = {0, 3, 2, 0, 2, 1,  // -Z
                 4, 5, 6, 4, 6, 7,  // +Z
                 0, 4, 7, 0, 7, 3,  // -X
                 1, 2, 6, 1, 6, 5,  // +X
                 3, 7, 6, 3, 6, 2,  // +Y
                 0, 1, 5, 0, 5, 4}; // -Y
    return m;
}

} // namespace eng
