#pragma once

#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"

#include <unordered_map>

namespace eng {

// A mesh uploaded to the GPU.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    Vec3 centre{0.0f}; // bounding sphere in mesh space
    float radius = 0.0f;
};

// Uploads each mesh once, again when its revision changes, and frees the copies of meshes
// nobody holds any more.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh& get(const MeshPtr& mesh);
    void sweep(); // frees the copies of meshes that are gone
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        std::uint64_t revision = 0;
        GpuMesh gpu;
    };
    static void upload(const Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace eng
