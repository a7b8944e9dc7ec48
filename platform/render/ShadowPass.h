#pragma once

#include "platform/Math.h"
#include "platform/render/GlProgram.h"

#include <vector>

namespace eng {

struct GpuMesh;

// One thing to draw this frame, with its world matrix and bounding sphere.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    Mat4 model{1.0f};
    Vec3 centre{0.0f};
    float radius = 0.0f;
    Vec4 color{1.0f};
    unsigned texture = 0; // 0: untextured
    Vec3 emissive{0.0f};  // the glow of its texture's lit parts, at full strength
    bool castShadows = true;
    bool detail = false; // left out beyond the preset's detail distance
    float glow = 0.0f;   // its own light at an emissive scale of 1
};

// The six planes of a view's frustum, to skip what it cannot see.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool seesSphere(Vec3 centre, float radius) const;

private:
    Vec4 planes_[6];
};

// The sun's depth map around a focus point: an orthographic view along the light, snapped to
// whole texels so shadow edges stay still while the camera moves.
class ShadowPass {
public:
    ShadowPass(bool gles, int size);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool ready() const { return ready_; }
    int size() const { return size_; }
    // Soft: the map is compared with linear filtering, a soft edge from one lookup; else the
    // nearest texel, a hard edge at a lower cost.
    void setSoft(bool soft);
    // Draws the casters, leaving out those wholly farther than `casterDistance` from `eye`
    // (0: none left out); returns the matrix from world space to the map's [0, 1] coordinates.
    Mat4 draw(const std::vector<DrawItem>& items, Vec3 lightDirection, Vec3 focus, float radius,
              Vec3 eye = Vec3(0.0f), float casterDistance = 0.0f);
    unsigned texture() const { return depth_; }
    int drawCalls() const { return drawCalls_; }

private:
    GlProgram program_;
    GLuint framebuffer_ = 0, depth_ = 0;
    int size_ = 0;
    int drawCalls_ = 0;
    bool soft_ = true;
    bool ready_ = false;
};

} // namespace eng
