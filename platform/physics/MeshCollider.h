#pragma once

#include "platform/Geometry.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace eng {

// A static triangle mesh (the city's streets and buildings), in the object's frame, shifted by
// `center`. Meshes collide on static and kinematic bodies only; on a dynamic body the collider
// is left out with a warning. A mesh with bad indices is refused with a log line.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void setMesh(TriangleMesh mesh);
    const TriangleMesh& mesh() const;

    ColliderShape makeShape(Vec3 scale) const override;

    struct Data;

private:
    // Shared with the shapes made from it, so a body may outlive a changed mesh safely.
    std::shared_ptr<Data> data_;
};

} // namespace eng
