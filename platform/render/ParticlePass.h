#pragma once

#include "platform/Math.h"
#include "platform/render/GlProgram.h"

#include <vector>

namespace eng {

class Camera;
class World;

// Fog as the shaders take it: start, 1 / (end - start), 1 when on.
struct FogParameters {
    Vec3 color{0.0f};
    Vec3 packed{0.0f};
    Vec3 glow{0.0f}; // added to the colour towards the sun, as the sky's glow
};

// Draws every particle of the world's shown emitters as discs facing the camera: covering
// effects first, then glowing ones added on top; neither writes depth.
class ParticlePass {
public:
    explicit ParticlePass(bool gles);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    bool ready() const { return ready_; }
    // Draws the share `density` (0-1) of each emitter's particles; returns how many it drew.
    int draw(const World& world, const Camera& camera, const Mat4& viewProjection,
             const FogParameters& fog, float density = 1.0f);
    // Draws the tyre marks of the world's shown `SkidMarks`, before the particles: one draw of
    // soft-sided dark quads that fade with their age; returns how many marks it drew.
    int drawSkidMarks(const World& world, const Camera& camera, const Mat4& viewProjection,
                      const FogParameters& fog);

private:
    struct Vertex {
        Vec3 position;
        Vec2 corner;
        Vec4 color;
    };
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
    bool ready_ = false;
    void useProgram(const Camera& camera, const Mat4& viewProjection, const FogParameters& fog);

    std::vector<Vertex> covering_, glowing_, marks_;
};

} // namespace eng
