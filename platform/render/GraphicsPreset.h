#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The graphics presets of the settings panel, as stored (the numbers never change). Auto starts
// a level on high, picks one of the three from the frame times it measures and then holds its
// target frame time with the render scale (see DynamicResolution.h).
enum class GraphicsPreset { Auto = 0, Low = 1, Medium = 2, High = 3 };

// What one preset sets in the renderer. "high" is the full look; the lower ones drop the
// costliest pixels first: the shadow map, the per-pixel lighting and fog, the 3D view's size.
struct GraphicsQuality {
    int shadowMapSize = 1024;  // texels a side; 0: no shadows
    bool softShadows = true;   // filtered lookups of the map, a soft edge some texels wide
    float shadowReach = 0.5f;  // half the shadowed square's side, as a share of the light's reach
    float casterDistance = 0;  // metres from the view within which things cast; 0: all in reach
    float miniMapScale = 1.0f; // a texture camera's picture, as a share of its own size
    int miniMapEvery = 1;      // a texture camera draws every n-th frame, keeping its picture
    bool perPixelLighting = true;
    bool fog = true;
    float particleDensity = 1.0f; // share of the particles drawn
    float renderScale = 1.0f;     // the 3D view's resolution, 0.5-1; the HUD is always full
    float detailDistance = 0.0f;  // metres within which detail meshes draw; 0: all of them
    // Surfaces blend the two nearest mip-map levels (trilinear); without, the nearer one only,
    // one lookup a pixel in place of two.
    bool blendMipMaps = true;
};

GraphicsQuality qualityOf(GraphicsPreset preset);   // Auto: high, which auto starts from
std::string_view presetName(GraphicsPreset preset); // "auto", "low", "medium", "high"
std::optional<GraphicsPreset> presetNamed(std::string_view name);
// The next preset in the settings panel's order: auto, low, medium, high, auto.
GraphicsPreset nextPreset(GraphicsPreset preset);

} // namespace eng
