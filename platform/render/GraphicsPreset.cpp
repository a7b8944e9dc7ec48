/*
 * Turns a preset into renderer settings, into its name and back, and steps through the presets in
 * order. qualityOf starts from the defaults of GraphicsQuality, which are the high look, so a
 * field that a case leaves out keeps its high value.
 */
#include "platform/render/GraphicsPreset.h"

namespace eng {

GraphicsQuality qualityOf(GraphicsPreset preset) {
    GraphicsQuality q;
    switch (preset) {
    case GraphicsPreset::Low:
        // A 512 map over a tighter square keeps the shadows' sharpness near the player.
        q.shadowMapSize = 512;
        q.softShadows = false;
        // With a light reaching 100 m the square is 60 m a side, about 0.12 m a texel; high
        // spreads 1024 texels over 100 m, about 0.10.
        q.shadowReach = 0.3f;
        q.casterDistance = 45.0f;
        q.miniMapScale = 0.5f;
        q.miniMapEvery = 3;
        q.perPixelLighting = false;
        q.fog = false;
        q.particleDensity = 0.5f;
        q.renderScale = 0.7f;
        q.detailDistance = 35.0f;
        q.blendMipMaps = false;
        break;
    case GraphicsPreset::Medium:
        q.shadowMapSize = 512;
        q.softShadows = true;
        q.shadowReach = 0.35f;
        q.casterDistance = 70.0f;
        q.miniMapScale = 0.75f;
        q.miniMapEvery = 2;
        q.perPixelLighting = false;
        q.fog = true;
        q.particleDensity = 0.75f;
        q.renderScale = 1.0f;
        q.detailDistance = 60.0f;
        break;
    case GraphicsPreset::Auto:
    case GraphicsPreset::High:
        break;
    }
    return q;
}

std::string_view presetName(GraphicsPreset preset) {
    switch (preset) {
    case GraphicsPreset::Low:
        return "low";
    case GraphicsPreset::Medium:
        return "medium";
    case GraphicsPreset::High:
        return "high";
    case GraphicsPreset::Auto:
        break;
    }
    return "auto";
}

std::optional<GraphicsPreset> presetNamed(std::string_view name) {
    for (GraphicsPreset p : {GraphicsPreset::Auto, GraphicsPreset::Low, GraphicsPreset::Medium,
                             GraphicsPreset::High}) {
        // Compares with presetName's own strings, so the two stay inverse. The match is exact:
        // "High" finds nothing.
        if (presetName(p) == name) {
            return p;
        }
    }
    return std::nullopt;
}

GraphicsPreset nextPreset(GraphicsPreset preset) {
    // Counts on the enum's consecutive numbers: medium, 2, becomes 3, and high wraps to auto.
    return preset == GraphicsPreset::High
               ? GraphicsPreset::Auto
               : static_cast<GraphicsPreset>(static_cast<int>(preset) + 1);
}

} // namespace eng
