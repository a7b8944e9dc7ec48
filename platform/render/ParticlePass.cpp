/*
 * Builds quads on the CPU for particles and tyre marks and streams them through one vertex array,
 * one buffer and one shader program. Both draw calls take the same path: clear a list, fill it
 * from the active emitters or skid marks of the given world, upload it, set the uniforms, then
 * draw blended. They overwrite the same buffer, so each must upload right before it draws. The
 * renderer calls them for each camera after the meshes, marks first, so that particles blend over
 * the marks.
 */
#include "platform/render/ParticlePass.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Shaders.h"
#include "platform/render/SkidMarks.h"

#include <glm/gtc/type_ptr.hpp>

namespace eng {

// The vertex array remembers buffer_ and the layout, so the draws only refill the buffer.
// Locations 0, 1 and 2 must agree with the vertex shader, and the offsets with Vertex. A failed
// build leaves ready_ false, and both draws then return 0.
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

// The GL context that made these objects must still be current here.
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
        // Grouping by blend mode instead of by emitter keeps the pass at two draws, however many
        // emitters are shown.
        std::vector<Vertex>& out = e->settings.additive ? glowing_ : covering_;
        // A fixed share of each emitter's particles, spread evenly over its list, so a thin
        // effect keeps its shape and the same particles stay drawn from frame to frame.
        float kept = 0.0f;
        // `kept` gains `density` per particle and lets one through when it reaches 1: at 0.25 the
        // 4th, 8th and 12th are drawn, at 1 all of them, at 0 none. It restarts for each emitter,
        // so at 0.25 one with three particles shows nothing.
        for (const Particle& p : e->particles()) {
            kept += density;
            if (kept < 1.0f) {
                continue;
            }
            kept -= 1.0f;
            const ParticleLook look = e->look(p);
            // The size is the full side of the quad: a particle of size 2 reaches 1 to each side
            // of its centre.
            const Vec3 r = right * (look.size * 0.5f), u = up * (look.size * 0.5f);
            const Vec3 at = look.position;
            const Vertex a{at - r - u, {-1, -1}, look.color};
            const Vertex b{at - r + u, {-1, 1}, look.color};
            const Vertex c{at + r + u, {1, 1}, look.color};
            const Vertex d{at + r - u, {1, -1}, look.color};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    const std::size_t total = covering_.size() + glowing_.size();
    if (!ready_ || total == 0) {
        return 0;
    }
    // One upload serves both draws, with the glowing vertices behind the covering ones. With 12
    // covering and 6 glowing vertices the list grows to 18, coveringCount is 18 - 6 = 12, and the
    // second draw starts at vertex 12.
    covering_.insert(covering_.end(), glowing_.begin(), glowing_.end());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    captured::bufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(covering_.size() * sizeof(Vertex)),
                         covering_.data(), GL_STREAM_DRAW);
    useProgram(camera, viewProjection, fog);
    glEnable(GL_BLEND);
    // The depth test stays on, so meshes still hide particles, but overlapping quads do not cut
    // into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const auto coveringCount = static_cast<GLsizei>(covering_.size() - glowing_.size());
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    captured::drawArrays(GL_TRIANGLES, 0, coveringCount);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    captured::drawArrays(GL_TRIANGLES, coveringCount, static_cast<GLsizei>(glowing_.size()));
    // Mesh drawing counts on depth writes and culling being on and blending off, so all three are
    // put back.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(total / 6);
}

// glUniform calls act on the program in use, so use() has to come first. Of the fog only `packed`
// is sent; its colour and glow are not.
void ParticlePass::useProgram(const Camera& camera, const Mat4& viewProjection,
                              const FogParameters& fog) {
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const Vec3 eye = camera.transform().position();
    glUniform3fv(program_.uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(program_.uniform("uFog"), 1, glm::value_ptr(fog.packed));
}

int ParticlePass::drawSkidMarks(const World& world, const Camera& camera,
                                const Mat4& viewProjection, const FogParameters& fog) {
    marks_.clear();
    const Vec4 rubber{0.03f, 0.03f, 0.03f, 0.6f};
    for (const SkidMarks* ring : SkidMarks::active()) {
        if (&ring->world() != &world) {
            continue;
        }
        const double now = world.time().time;
        for (int i = 0; i < ring->size(); ++i) {
            const SkidMarks::Mark& m = ring->mark(i);
            const float strength = ring->strength(m, now);
            const Vec3 along{m.to.x - m.from.x, 0.0f, m.to.z - m.from.z};
            const float length = glm::length(along);
            // Length is measured on the ground plane, so a mark whose ends differ only in height
            // is skipped too; this also keeps the division by `length` below away from zero.
            if (strength <= 0.0f || length < 1e-4f) {
                continue;
            }
            // Turning `along` a quarter round gives a vector of the same length, so dividing by it
            // leaves half the width. A mark from z = 0 to z = 2 of width 0.2 gives (2, 0, 0) *
            // 0.05 = (0.1, 0, 0).
            const Vec3 side = Vec3(along.z, 0.0f, -along.x) * (m.width * 0.5f / length);
            const Vec4 color{Vec3(rubber), rubber.a * strength};
            // The corner runs across the track only: soft at the tyre's edges, solid along it.
            const Vertex a{m.from - side, {-1, 0}, color};
            const Vertex b{m.to - side, {-1, 0}, color};
            const Vertex c{m.to + side, {1, 0}, color};
            const Vertex d{m.from + side, {1, 0}, color};
            marks_.insert(marks_.end(), {a, b, c, a, c, d});
        }
    }
    if (!ready_ || marks_.empty()) {
        return 0;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    captured::bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(marks_.size() * sizeof(Vertex)),
                         marks_.data(), GL_STREAM_DRAW);
    useProgram(camera, viewProjection, fog);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    captured::drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(marks_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(marks_.size() / 6);
}

} // namespace eng
