/*
 * Hands out a GPU copy of a mesh, kept under the mesh's address. A lookup uploads when there is no
 * copy yet, the revision has moved on or the address now belongs to another mesh; otherwise it
 * returns the copy as it stands. Meshes are held weakly, so a sweep can tell which are gone and
 * delete their buffers. Uploads, sweeps and the destructor work on GL objects, so the context that
 * owns these must be current.
 */
#include "platform/render/MeshCache.h"

#include <vector>

namespace eng {
namespace {

// The interleaved layout of the vertex buffer: upload's attribute pointers must match these fields
// in type and component count.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color;
};

} // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) {
        release(entry.gpu);
    }
}

// GL ignores the name 0, so an entry that was never uploaded may be released too.
void MeshCache::release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    gpu = {};
}

void MeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    std::vector<Vertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : kUp,
                       i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f),
                       i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f)};
    }
    // A refresh keeps the old names; glBufferData below replaces their contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    const auto [lo, hi] = mesh.bounds();
    // The sphere encloses the bounding box: corners (-1, -1, -1) and (1, 1, 1) give radius 1.73.
    gpu.centre = (lo + hi) * 0.5f;
    gpu.radius = glm::length(hi - lo) * 0.5f;
}

const GpuMesh& MeshCache::get(const MeshPtr& mesh) {
    // A new entry has no vertex array yet, which forces the upload below.
    Entry& e = entries_[mesh.get()];
    // A new mesh may sit where a freed one was: the weak pointer tells them apart.
    const bool same =
        !e.source.owner_before(mesh) && !mesh.owner_before(e.source) && !e.source.expired();
    if (!same || e.revision != mesh->revision() || !e.gpu.vao) {
        upload(*mesh, e.gpu);
        e.source = mesh;
        e.revision = mesh->revision();
    }
    return e.gpu;
}

void MeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
