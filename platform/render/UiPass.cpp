/*
 * Turns a user interface draw list into triangles and draws them with alpha blending. The
 * constructor sets up the program, the vertex layout and a sampler once; draw then works in two
 * phases, first filling vertices_ and a local list of batches without touching the screen, then
 * uploading all vertices together and drawing batch by batch. List order is kept throughout, so
 * later quads blend over earlier ones and the cover colour lies over them all. After a pass that
 * draws, the GL state is set to fixed values, depth test and culling on, not to what the caller
 * had before.
 */
#include "platform/render/UiPass.h"

#include "platform/Log.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

namespace eng {
namespace {

// A run of consecutive vertices that one draw call can handle. first and count are in vertices,
// six to a quad. The clip corners have y pointing down, as the quads do, and are turned over only
// for the scissor box.
struct Batch {
    int mode = 0; // as the shader's uMode
    GLuint texture = 0;
    Vec2 clipMin{0.0f}, clipMax{0.0f};
    GLint first = 0;
    GLsizei count = 0;
};

} // namespace

UiPass::UiPass(bool gles) {
    // A failed build leaves ready_ false and draw then returns 0; the GL objects below are created
    // either way.
    ready_ = program_.build("user interface", shaders::kUiVertex, shaders::kUiFragment, gles);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Each attribute pointer remembers the array buffer bound at the time of the call, so buffer_
    // must be bound before this block. A change to Vertex's fields needs a matching change here.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, borderColor)));
    glBindVertexArray(0);
    // A bound sampler overrides the filter and wrap settings stored in the texture itself, so
    // shared textures need no change for this pass.
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Deleting GL objects needs their context to be current, so the pass must be destroyed before the
// context is.
UiPass::~UiPass() {
    glDeleteSamplers(1, &clampSampler_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

int UiPass::draw(const UiDrawList& list, Vec2 window, TextureCache& textures) {
    // A visible cover is reason enough to draw, even with no quads.
    if (!ready_ || (list.quads.empty() && list.cover.a <= 0.0f)) {
        return 0;
    }
    // clear keeps the vector's capacity, so later frames can reuse the allocation.
    vertices_.clear();
    std::vector<Batch> batches;
    static std::unordered_set<std::string> missingTargets; // logged once each
    for (const UiQuad& q : list.quads) {
        Batch b;
        // The corners run top left, top right, bottom right, bottom left, the order in which the
        // vertices below pick them up. Explicit uvCorners replace the upright uvMin to uvMax
        // rectangle.
        std::array<Vec2, 4> uv = q.uvCorners.value_or(std::array<Vec2, 4>{
            q.uvMin, Vec2(q.uvMax.x, q.uvMin.y), q.uvMax, Vec2(q.uvMin.x, q.uvMax.y)});
        switch (q.source) {
        case UiQuad::Source::Colour:
            break;
        case UiQuad::Source::Glyphs:
            if (!list.atlas) {
                // This continues the loop over the quads, so the quad is dropped before it adds
                // any vertices.
                continue;
            }
            b.mode = 1;
            b.texture = textures.glyphs(*list.atlas);
            break;
        case UiQuad::Source::Picture:
            b.mode = 2;
            b.texture = textures.picture(q.resource);
            break;
        case UiQuad::Source::Camera:
            b.mode = 2;
            b.texture = textures.targetTexture(q.resource);
            if (!b.texture) {
                if (missingTargets.insert(q.resource).second) {
                    logWarning("no camera draws into \"" + q.resource + "\": its image is blank");
                }
                continue;
            }
            // A drawn texture has its first row at the bottom.
            for (Vec2& corner : uv) {
                corner.y = 1.0f - corner.y;
            }
            break;
        }
        // Cutting the clip to the window also lets an oversized one count as no clip later: (-50,
        // -50) to (4000, 4000) in a 1280 by 720 window becomes (0, 0) to (1280, 720), which needs
        // no scissor and can share a batch.
        b.clipMin = glm::max(q.clipMin, Vec2(0.0f));
        b.clipMax = glm::min(q.clipMax, window);
        if (b.clipMax.x <= b.clipMin.x || b.clipMax.y <= b.clipMin.y) {
            continue; // clipped away entirely
        }
        // A quad may cover an area other than the shape it shows. Equal shape corners mean that
        // none was given, and the quad's own rectangle serves.
        const bool ownShape = q.shapeMin != q.shapeMax;
        const Vec2 shapeMin = ownShape ? q.shapeMin : q.min;
        const Vec2 shapeMax = ownShape ? q.shapeMax : q.max;
        const Vec2 centre = (shapeMin + shapeMax) * 0.5f;
        // An inverted rectangle would give a negative half size, and std::clamp below requires its
        // upper bound not to be under its lower one.
        const Vec2 half = glm::max((shapeMax - shapeMin) * 0.5f, Vec2(0.0f));
        // The radius can't exceed half the shorter side: a 100 by 20 shape asking for 16 gets 10.
        const float radius = std::clamp(q.radius, 0.0f, std::min(half.x, half.y));
        // Border and softness share one number, told apart by sign, and softness wins: softness 4
        // with border 2 gives -4.
        const float edge = q.softness > 0.0f ? -q.softness : std::max(q.border, 0.0f);
        const Vec4 shape{half, radius, edge};
        const Vec4 border = q.borderColor;
        const Vec2 topRight{q.max.x, q.min.y};
        const Vec2 bottomLeft{q.min.x, q.max.y};
        const Vertex tl{q.min, uv[0], q.color, q.min - centre, shape, border};
        const Vertex tr{topRight, uv[1], q.color, topRight - centre, shape, border};
        const Vertex br{q.max, uv[2], q.color, q.max - centre, shape, border};
        const Vertex bl{bottomLeft, uv[3], q.color, bottomLeft - centre, shape, border};
        const auto first = static_cast<GLint>(vertices_.size());
        // Two triangles that share the diagonal from top left to bottom right, written out in full
        // because there is no index buffer.
        vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
        // Only the last batch may grow. Joining an earlier one would draw this quad beneath those
        // in between. With equal clips, pictures with textures A, A, B, A make three batches of
        // 12, 6 and 6 vertices.
        if (!batches.empty()) {
            Batch& last = batches.back();
            if (last.mode == b.mode && last.texture == b.texture && last.clipMin == b.clipMin &&
                last.clipMax == b.clipMax) {
                last.count += 6;
                continue;
            }
        }
        b.first = first;
        b.count = 6;
        batches.push_back(b);
    }
    if (list.cover.a > 0.0f) {
        const Vec4 none{0.0f};
        // The cover is a plain colour batch over the whole window. Its clip runs from the default
        // zero corner to the window's size, so no quad's clip limits it.
        const auto first = static_cast<GLint>(vertices_.size());
        vertices_.insert(vertices_.end(), {{{0.0f, 0.0f}, {}, list.cover, {}, none, none},
                                           {{window.x, 0.0f}, {}, list.cover, {}, none, none},
                                           {window, {}, list.cover, {}, none, none},
                                           {{0.0f, 0.0f}, {}, list.cover, {}, none, none},
                                           {window, {}, list.cover, {}, none, none},
                                           {{0.0f, window.y}, {}, list.cover, {}, none, none}});
        Batch cover;
        cover.clipMax = window;
        cover.first = first;
        cover.count = 6;
        batches.push_back(cover);
    }
    // Every quad may have been skipped or clipped away, so a filled list can still end with
    // nothing to draw.
    if (batches.empty()) {
        return 0;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    captured::bufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                         vertices_.data(), GL_STREAM_DRAW);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), window.x, window.y);
    glUniform1i(program_.uniform("uTexture"), 0);
    const GLint mode = program_.uniform("uMode");
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source colour is multiplied by its alpha here, so it must not arrive already multiplied.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler_);
    for (const Batch& b : batches) {
        const bool clipped = b.clipMin != Vec2(0.0f) || b.clipMax != window;
        if (clipped) {
            // Scissor boxes count from the bottom left.
            glEnable(GL_SCISSOR_TEST);
            // The low edges round down and the high edges round up, so pixels partly inside the
            // clip are kept. In a window 720 high, a clip from (10.5, 100) to (50.2, 200.5) gives
            // x 10, width 41, y 519 and height 101.
            const auto x = static_cast<GLint>(std::floor(b.clipMin.x));
            const auto y = static_cast<GLint>(std::floor(window.y - b.clipMax.y));
            glScissor(x, y, static_cast<GLsizei>(std::ceil(b.clipMax.x) - x),
                      static_cast<GLsizei>(std::ceil(window.y - b.clipMin.y) - y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1i(mode, b.mode);
        // Plain colour batches carry texture 0, and the white texture stands in for it.
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : textures.white());
        captured::drawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // A sampler stays bound to its unit across programs, so leaving it would force clamping on
    // whatever is drawn with unit 0 next.
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(batches.size());
}

} // namespace eng
