/*
 * Fits an orthographic box along the sunlight, fills one depth texture with the casters seen in
 * it, and returns the matrix that looks a world position up there. The texture and framebuffer are
 * made once and refilled by each draw; ready_ falls to false if the program or the framebuffer
 * fails. A GL context must be current throughout, and draw leaves the viewport at the map's size.
 */
#include "platform/render/ShadowPass.h"

#include "platform/Log.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/MeshCache.h"
#include "platform/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {

Frustum::Frustum(const Mat4& m) {
    // Transposed so that t[i] is row i of the matrix. A point is in view when x, y and z in clip
    // space each lie between -w and w, so row 3 plus or minus another row is a plane, positive on
    // the inner side.
    const glm::mat4 t = glm::transpose(m);
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    for (Vec4& p : planes_) {
        // Unit normals turn a plane's value into a world distance, which seesSphere compares with
        // a radius.
        p /= glm::length(Vec3(p));
    }
}

bool Frustum::seesSphere(Vec3 centre, float radius) const {
    for (const Vec4& p : planes_) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) {
            return false;
        }
    }
    // A sphere just outside a corner can still get here: a needless draw, but nothing visible is
    // dropped.
    return true;
}

ShadowPass::ShadowPass(bool gles, int size) : size_(size) {
    ready_ = program_.build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, gles);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth map gives a soft edge from one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("the shadow map cannot be made: drawing without shadows");
        ready_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::setSoft(bool soft) {
    // soft_ starts true to match the constructor's linear filters; the two must agree or this
    // return would skip a needed change.
    if (soft == soft_) {
        return;
    }
    soft_ = soft;
    const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

Mat4 ShadowPass::draw(const std::vector<DrawItem>& items, Vec3 lightDirection, Vec3 focus,
                      float radius, Vec3 eye, float casterDistance) {
    drawCalls_ = 0;
    // lookAt breaks down when up is parallel to the view, so a nearly vertical light takes another
    // axis.
    const Vec3 up = std::abs(lightDirection.y) > 0.99f ? kForward : kUp;
    // Looking from the origin, not from the focus, keeps the texel grid fixed in the world for a
    // given light direction; the snapping relies on it.
    const Mat4 view = glm::lookAt(Vec3(0.0f), lightDirection, up);
    Vec3 centre = Vec3(view * Vec4(focus, 1.0f));
    // With a radius of 64 and a map of 1024, a texel is 0.125 units and a centre at x = 10.3 snaps
    // to 10.25.
    const float texel = 2.0f * radius / static_cast<float>(size_);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // Tall things far up the light's way still cast into the focus area.
    const float depth = radius + 400.0f;
    // View space looks down -z, so -centre.z is the focus's distance along the light, and the box
    // reaches depth units either side of it.
    const Mat4 projection = glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius,
                                       centre.y + radius, -centre.z - depth, -centre.z + depth);
    const Mat4 lightViewProjection = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    captured::clear(GL_DEPTH_BUFFER_BIT);
    // The sides facing away from the sun cast: half the triangles to fill, and the lit sides
    // never meet their own depth, so no shadow acne. Every caster is closed; open ground planes
    // only receive.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    const GLint mvp = program_.uniform("uLightMvp");
    const Frustum frustum(lightViewProjection);
    for (const DrawItem& item : items) {
        if (!item.castShadows || !frustum.seesSphere(item.centre, item.radius)) {
            continue;
        }
        // Measured to the sphere's near side: at a limit of 50, an item 60 away with a radius of
        // 15 still casts.
        if (casterDistance > 0.0f &&
            glm::distance(eye, item.centre) - item.radius > casterDistance) {
            continue;
        }
        const Mat4 m = lightViewProjection * item.model;
        glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
        // A mirrored object turns its triangles over.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
        glBindVertexArray(item.mesh->vao);
        captured::drawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Scales first, then shifts, taking clip coordinates from -1 … 1 to 0 … 1: -1 becomes 0, 0
    // becomes 0.5.
    const Mat4 bias = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
    return bias * lightViewProjection;
}

} // namespace eng
