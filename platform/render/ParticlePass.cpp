#include "platform/render/ParticlePass.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace eng {

ParticlePass::ParticlePass(bool gles) {
    ready_ =
        program_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, gles);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

int ParticlePass::draw(const World& world, const Camera& camera, const Mat4& viewProjection,
                       const FogParameters& fog, float density) {
    covering_.clear();
    glowing_.clear();
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    for (const ParticleEmitter* e : ParticleEmitter::active()) {
        if (&e->world() != &world) {
            continue;
        }
        std::vector<Vertex>& out = e->settings.additive ? glowing_ : covering_;
        // A fixed share of each emitter's particles, spread evenly over its list, so a thin
        // effect keeps its shape and the same particles stay drawn from frame to frame.
        float kept = 0.0f;
        for (const Particle& p : e->particles()) {
            kept += density;
            if (kept < 1.0f) {
                continue;
            }
            kept -= 1.0f;
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vertex a{p.position - r - u, {-1, -1}, p.color};
            const Vertex b{p.position - r + u, {-1, 1}, p.color};
            const Vertex c{p.position + r + u, {1, 1}, p.color};
            const Vertex d{p.position + r - u, {1, -1}, p.color};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    const std::size_t total = covering_.size() + glowing_.size();
    if (!ready_ || total == 0) {
        return 0;
    }
    covering_.insert(covering_.end(), glowing_.begin(), glowing_.end());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    captured::bufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(covering_.size() * sizeof(Vertex)),
                         covering_.data(), GL_STREAM_DRAW);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const Vec3 eye = camera.transform().position();
    glUniform3fv(program_.uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(program_.uniform("uFog"), 1, glm::value_ptr(fog.packed));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const auto coveringCount = static_cast<GLsizei>(covering_.size() - glowing_.size());
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    captured::drawArrays(GL_TRIANGLES, 0, coveringCount);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    captured::drawArrays(GL_TRIANGLES, coveringCount, static_cast<GLsizei>(glowing_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(total / 6);
}

} // namespace eng
