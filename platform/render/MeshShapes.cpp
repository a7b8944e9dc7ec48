#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {
namespace {

// One flat face through convex `corners` (any order), facing `outward`.
void addConvexFace(Mesh& m, std::vector<Vec3> corners, Vec3 outward) {
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) {
        centre += c;
    }
    centre /= static_cast<float>(corners.size());
    // Order the corners round the centre; a quad's triangles are then its two halves.
    const Vec3 u = glm::normalize(corners.front() - centre);
    const Vec3 v = glm::cross(outward, u);
    auto angle = [&](const Vec3& c) {
        return std::atan2(glm::dot(c - centre, v), glm::dot(c - centre, u));
    };
    std::sort(corners.begin(), corners.end(),
              [&](const Vec3& a, const Vec3& b) { return angle(a) < angle(b); });
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& c : corners) {
        m.positions.push_back(c);
        m.normals.push_back(outward);
        m.uvs.emplace_back(0.5f + glm::dot(c - centre, u), 0.5f + glm::dot(c - centre, v));
        m.colors.emplace_back(1.0f);
    }
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
        std::uint32_t a = base, b = base + k, c = base + k + 1;
        // The front face is the one whose (b - a) x (c - a) points outwards.
        if (glm::dot(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]),
                     outward) < 0.0f) {
            std::swap(b, c);
        }
        m.indices.insert(m.indices.end(), {a, b, c});
    }
}

} // namespace

Mesh bevelBoxMesh(Vec3 size, float bevel) {
    const Vec3 h = size * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.9f);
    if (b <= 0.0f) {
        return boxMesh(size);
    }
    const Vec3 in = h - Vec3(b);
    Mesh m;
    // The six faces, shrunk by the bevel.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float s : {-1.0f, 1.0f}) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            std::vector<Vec3> corners;
            for (const float p : {-1.0f, 1.0f}) {
                for (const float q : {-1.0f, 1.0f}) {
                    Vec3 c;
                    c[axis] = s * h[axis];
                    c[a1] = p * in[a1];
                    c[a2] = q * in[a2];
                    corners.push_back(c);
                }
            }
            Vec3 n(0.0f);
            n[axis] = s;
            addConvexFace(m, corners, n);
        }
    }
    // The twelve cut edges, each between two faces.
    for (int along = 0; along < 3; ++along) {
        const int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (const float s1 : {-1.0f, 1.0f}) {
            for (const float s2 : {-1.0f, 1.0f}) {
                std::vector<Vec3> corners;
                for (const float e : {-1.0f, 1.0f}) {
                    Vec3 onFirst, onSecond;
                    onFirst[along] = onSecond[along] = e * in[along];
                    onFirst[a1] = s1 * h[a1];
                    onFirst[a2] = s2 * in[a2];
                    onSecond[a1] = s1 * in[a1];
                    onSecond[a2] = s2 * h[a2];
                    corners.push_back(onFirst);
                    corners.push_back(onSecond);
                }
                Vec3 n(0.0f);
                n[a1] = s1;
                n[a2] = s2;
                addConvexFace(m, corners, glm::normalize(n));
            }
        }
    }
    // The eight corners, a triangle each.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const Vec3 s{sx, sy, sz};
                addConvexFace(m,
                              {s * Vec3(h.x, in.y, in.z), s * Vec3(in.x, h.y, in.z),
                               s * Vec3(in.x, in.y, h.z)},
                              glm::normalize(s));
            }
        }
    }
    m.touch();
    return m;
}

Mesh standingBoxMesh(Vec3 size) {
    Mesh m = boxMesh(size);
    // boxMesh's last face is its bottom: four vertices and two triangles.
    m.positions.resize(20);
    m.normals.resize(20);
    m.uvs.resize(20);
    m.colors.resize(20);
    m.indices.resize(30);
    for (Vec3& p : m.positions) {
        p.y += size.y * 0.5f;
    }
    m.touch();
    return m;
}

Mesh frontQuadMesh(Vec2 size) {
    Mesh m;
    // The plane faces up; a quarter turn about x turns its up to +Z.
    m.append(planeMesh(size), glm::rotate(Mat4(1.0f), std::numbers::pi_v<float> * 0.5f, kRight));
    return m;
}

Mesh wheelMesh(float radius, float width, Vec4 tyreColor, Vec4 rimColor, int spokes, int segments) {
    // The cylinders stand on y; a quarter turn about z lays them on their side.
    const Mat4 onSide = glm::rotate(Mat4(1.0f), std::numbers::pi_v<float> * 0.5f, kForward);
    Mesh m;
    m.append(cylinderMesh(radius, width, segments), onSide, tyreColor);
    // The rim stands a little proud of the tyre's side walls so it reads from any angle.
    m.append(cylinderMesh(radius * 0.62f, width * 1.06f, segments), onSide, rimColor);
    m.append(cylinderMesh(radius * 0.2f, width * 1.16f, 8), onSide, rimColor * 0.7f);
    const float spokeLength = radius * 0.5f;
    for (int k = 0; k < spokes; ++k) {
        const float turn = 2.0f * std::numbers::pi_v<float> * float(k) / float(std::max(spokes, 1));
        const Mat4 spoke = glm::translate(glm::rotate(Mat4(1.0f), turn, kRight),
                                          {0.0f, spokeLength * 0.5f + radius * 0.1f, 0.0f});
        m.append(boxMesh({width * 1.12f, spokeLength, radius * 0.12f}), spoke, rimColor * 0.8f);
    }
    m.touch();
    return m;
}

} // namespace eng
