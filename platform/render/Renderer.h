#pragma once

#include "platform/EngineSystem.h"
#include "platform/image/RgbaImage.h"

#include <filesystem>
#include <memory>

namespace eng {

class PassProbe;

struct RendererSettings {
    std::filesystem::path assetsDir;
    bool gles = false;
    // 1024 texels over the default 160 m keeps software renderers within a 60 Hz frame.
    int shadowMapSize = 1024; // 0: no shadows at all
};

// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0; // scene, shadow, particle and user interface calls together
    long triangles = 0;
    int particles = 0;
    int uiQuads = 0;
    int meshes = 0; // meshes held on the GPU after the frame
};

// Draws the world with OpenGL in its render hook: every shown camera in order of depth (those
// with a target texture into that texture), each with the sun, fog, shadows and particles,
// then the user interface's draw list on top. Needs the window's GL context current; headless
// runs have no renderer at all.
class Renderer final : public EngineSystem {
public:
    explicit Renderer(const RendererSettings& settings);
    ~Renderer() override;

    // False when a shader failed (the log says which); the window then stays blank.
    bool ready() const;
    void render(World& world) override;
    void sceneUnloading(World& world) override;
    // The window's picture as drawn by the last frame, top row first (before the swap).
    RgbaImage readPixels() const;
    const RenderStats& stats() const;
    // Tells `probe` (null: nobody) where each pass of every later frame begins and ends; the
    // probe must outlive its use.
    void setPassProbe(PassProbe* probe);
    // Frees every GL object while the context still exists (before the window closes); the
    // renderer draws nothing afterwards.
    void releaseGpu();

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
};

} // namespace eng
