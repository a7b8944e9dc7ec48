#include "scenes/BuildingMeshes.h"

#include "platform/render/Material.h"
#include "platform/render/MeshShapes.h"
#include "scenes/CityMaterials.h"

#include <cmath>

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace cm = city_materials;

// One wall of a box from height y0 to y1, seen from outside along -normal; u runs along it
// from its left edge in repeats of `repeat` metres, v up from y0.
void addWall(eng::Mesh& mesh, Vec3 centre, Vec3 normal, float halfWidth, float y0, float y1,
             Vec2 repeat, Vec2 uvOffset, Vec4 color) {
    const Vec3 right = glm::cross(normal, eng::kUp) * halfWidth;
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    const float u1 = 2.0f * halfWidth / repeat.x, v1 = (y1 - y0) / repeat.y;
    const Vec3 corners[] = {centre - right, centre - right, centre + right, centre + right};
    const float heights[] = {y0, y1, y1, y0};
    const Vec2 uvs[] = {{0.0f, 0.0f}, {0.0f, v1}, {u1, v1}, {u1, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back({corners[i].x, heights[i], corners[i].z});
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uvs[i] + uvOffset);
        mesh.colors.push_back(color);
    }
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
}

// The four walls of a footprint from y0 to y1.
void addWalls(eng::Mesh& mesh, Vec3 middle, Vec3 size, float y0, float y1, Vec2 repeat,
              Vec2 uvOffset, Vec4 color) {
    const Vec3 h = size * 0.5f;
    addWall(mesh, middle + Vec3(0, 0, h.z), {0, 0, 1}, h.x, y0, y1, repeat, uvOffset, color);
    addWall(mesh, middle - Vec3(0, 0, h.z), {0, 0, -1}, h.x, y0, y1, repeat, uvOffset, color);
    addWall(mesh, middle + Vec3(h.x, 0, 0), {1, 0, 0}, h.z, y0, y1, repeat, uvOffset, color);
    addWall(mesh, middle - Vec3(h.x, 0, 0), {-1, 0, 0}, h.z, y0, y1, repeat, uvOffset, color);
}

// Texture coordinates of a mesh's points laid flat from above, in repeats of `repeat` metres.
void layFlat(eng::Mesh& mesh, std::size_t from, float repeat) {
    for (std::size_t i = from; i < mesh.positions.size(); ++i) {
        mesh.uvs[i] = Vec2(mesh.positions[i].x, mesh.positions[i].z) / repeat;
    }
}

eng::Mat4 at(Vec3 p) {
    return glm::translate(eng::Mat4(1.0f), p);
}

void addRoof(eng::Mesh& roofs, Vec3 middle, Vec3 size, float top, std::uint32_t id) {
    const std::size_t from = roofs.positions.size();
    const Vec4 tar{0.62f, 0.6f, 0.58f, 1.0f};
    const Vec4 concrete{0.8f, 0.78f, 0.74f, 1.0f};
    const Vec4 plant{0.85f, 0.86f, 0.88f, 1.0f};
    roofs.append(eng::planeMesh({size.x, size.z}), at({middle.x, top, middle.z}), tar);
    // A low parapet round the edge.
    const float rim = 0.3f, height = 0.6f;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        roofs.append(eng::standingBoxMesh({size.x, height, rim}),
                     at({middle.x, top, middle.z + sign * (size.z - rim) * 0.5f}), concrete);
        roofs.append(eng::standingBoxMesh({rim, height, size.z - 2.0f * rim}),
                     at({middle.x + sign * (size.x - rim) * 0.5f, top, middle.z}), concrete);
    }
    // Plant boxes, and on bigger roofs a stair house or a water tank, placed by the building's
    // own hash so the same city always has the same roofs.
    const auto pick = [id](std::uint32_t k) { return eng::hashUnit(id * 8u + k, 0x7f4a7c15u); };
    const int boxes = 1 + static_cast<int>(pick(0) * 3.0f);
    for (int b = 0; b < boxes; ++b) {
        const Vec3 spot{middle.x + (pick(1 + b) - 0.5f) * (size.x - 3.0f), top,
                        middle.z + (pick(4 + b) - 0.5f) * (size.z - 3.0f)};
        roofs.append(eng::standingBoxMesh({1.4f, 0.9f, 1.0f}), at(spot), plant);
    }
    if (size.x > 10.0f && size.z > 10.0f) {
        const Vec3 corner{middle.x + size.x * 0.25f, top, middle.z - size.z * 0.25f};
        if (pick(7) < 0.5f) {
            roofs.append(eng::standingBoxMesh({3.0f, 2.6f, 3.2f}), at(corner), concrete);
        } else {
            roofs.append(eng::cylinderMesh(1.3f, 2.4f, 10), at(corner + Vec3(0, 2.6f, 0)),
                         Vec4(0.55f, 0.42f, 0.32f, 1.0f));
            roofs.append(eng::standingBoxMesh({2.0f, 1.4f, 2.0f}), at(corner), concrete);
        }
    }
    layFlat(roofs, from, cm::kRoofRepeat);
}

} // namespace

BuildingMeshes buildBuildingMeshes(const std::vector<CityLayout::Building>& buildings, Vec3 offset,
                                   float base) {
    BuildingMeshes out;
    const Vec2 windows{cm::kWindowPitch * float(cm::kWindowsPerRepeat),
                       cm::kFloorHeight * float(cm::kWindowsPerRepeat)};
    const Vec2 shops{cm::kShopWidth, cm::kShopHeight};
    std::uint32_t id = 0;
    for (const CityLayout::Building& b : buildings) {
        const Vec3 middle = b.center + offset;
        const float top = base + b.size.y;
        const float shopTop = base + std::min(cm::kShopHeight, b.size.y * 0.5f);
        const auto pick = [id](std::uint32_t k) { return eng::hashUnit(id * 4u + k, 0x2545f491u); };
        // Whole windows and floors into the repeat, so windows never split at its seam.
        const Vec2 windowOffset{std::floor(pick(0) * cm::kWindowsPerRepeat),
                                std::floor(pick(1) * cm::kWindowsPerRepeat)};
        addWalls(out.facades, middle, b.size, shopTop, top, windows,
                 windowOffset / float(cm::kWindowsPerRepeat), Vec4(Vec3(b.color), b.litShare));
        // Shops stay open later than the offices above them: more of them are lit.
        const Vec4 shopTint{glm::mix(Vec3(b.color), Vec3(1.0f), 0.5f), 0.55f + 0.45f * b.litShare};
        addWalls(out.shopFronts, middle, b.size, base, shopTop, shops,
                 {std::floor(pick(2) * 3.0f) / 3.0f, 0.0f}, shopTint);
        addRoof(out.roofs, middle, b.size, top, id);
        ++id;
    }
    for (eng::Mesh* m : {&out.facades, &out.shopFronts, &out.roofs}) {
        m->touch();
    }
    return out;
}
