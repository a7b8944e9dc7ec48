/*
 * Turns a triangle mesh into a Bullet tree once, then hands out light scaled shapes around it.
 * setMesh fills a fresh Data and swaps it in rather than editing the old one, which bodies may
 * still use. The swap comes before shapeChanged, because the rebuild calls makeShape, which reads
 * data_.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletConvert.h"

namespace eng {

// The mesh, and the Bullet bounding-volume tree built once from it and shared by every scale.
struct MeshCollider::Data {
    TriangleMesh mesh;
    // The tree points at these triangles without owning them, so they are declared first and
    // destroyed last.
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

MeshCollider::MeshCollider() : data_(std::make_shared<Data>()) {}
MeshCollider::~MeshCollider() = default;

const TriangleMesh& MeshCollider::mesh() const {
    return data_->mesh;
}

void MeshCollider::setMesh(TriangleMesh mesh) {
    auto data = std::make_shared<Data>();
    data->mesh = std::move(mesh);
    const TriangleMesh& m = data->mesh;
    bool valid = m.indices.size() % 3 == 0;
    for (std::uint32_t i : m.indices) {
        valid = valid && i < m.vertices.size();
    }
    if (!valid) {
        logError("mesh collider: refused a mesh with " + std::to_string(m.indices.size()) +
                 " indices over " + std::to_string(m.vertices.size()) + " vertices");
        // A refused mesh leaves the collider empty; the previous mesh is not kept.
        data->mesh = {};
    } else if (m.triangleCount() > 0) {
        data->triangles = std::make_unique<btTriangleMesh>(true, false);
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            data->triangles->addTriangle(physics::toBt(m.vertices[m.indices[t]]),
                                         physics::toBt(m.vertices[m.indices[t + 1]]),
                                         physics::toBt(m.vertices[m.indices[t + 2]]), false);
        }
        data->tree = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true);
    }
    data_ = std::move(data);
    shapeChanged();
}

ColliderShape MeshCollider::makeShape(Vec3 scale) const {
    if (!data_->tree) {
        return {};
    }
    auto shape =
        std::make_unique<btScaledBvhTriangleMeshShape>(data_->tree.get(), physics::toBt(scale));
    // The scaled shape only points at the tree, so data_ travels along as keepAlive.
    return {std::move(shape), data_};
}

} // namespace eng
