#pragma once

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/image/RgbaImage.h"
#include "platform/render/GraphicsPreset.h"

#include <filesystem>
#include <memory>

namespace eng {

class PassProbe;

struct RendererSettings {
    std::filesystem::path assetsDir;
    bool gles = false;
    // The look to start with ("high"); setQuality changes it between frames.
    GraphicsQuality quality;
};

// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0; // scene, shadow, particle and user interface calls together
    long triangles = 0;
    int particles = 0;
    int uiQuads = 0;
    int meshes = 0;       // meshes held on the GPU after the frame
    Vec2 sceneSize{0.0f}; // pixels the 3D view on the window was drawn at
};

// Draws the world with OpenGL in its render hook: every shown camera in order of depth (those
// with a target texture into that texture), each with the sun, fog, shadows and particles (and
// the sky behind a window's cameras),
// then the user interface's draw list on top. Below a render scale of 1 the cameras on the
// window draw into a smaller picture of their own that is stretched over the window before the
// user interface, which always draws at the window's full resolution. Needs the window's GL context
// current; headless runs have no renderer at all.
class Renderer final : public EngineSystem {
public:
    explicit Renderer(const RendererSettings& settings);
    ~Renderer() override;

    // False when a shader failed (the log says which); the window then stays blank.
    bool ready() const;
    // Takes effect from the next frame; the render scale is kept within 0.5-1.
    void setQuality(const GraphicsQuality& quality);
    const GraphicsQuality& quality() const;
    // How strongly the lit parts of textures glow (windows, signs) and what has a light of its own
    // (lamps): about 0.15 by daylight, raised towards 1 at night. Takes effect from the next draw;
    // below 0 counts as 0.
    void setEmissiveScale(float scale);
    float emissiveScale() const;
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
