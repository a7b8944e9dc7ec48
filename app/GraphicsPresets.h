#pragma once

#include "platform/EngineSystem.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/GraphicsPreset.h"

#include <optional>
#include <string>

namespace eng {
class Renderer;
}
class FrameTimeOverlay;

// Gives the renderer the look of the stored graphics preset (the settings panel's `Graphics`),
// at the first frame and whenever it changes. On auto every scene starts on high and
// DynamicResolution picks the preset and render scale from the drawing's times:
//   beginFrame      reads the stored preset; applies a change and auto's latest choice
//   sceneUnloading  auto measures again in the next scene
//   drawingTime     the time of the frame just drawn, up to its swap (auto's measure)
class GraphicsPresets final : public eng::EngineSystem {
public:
    GraphicsPresets(eng::Renderer& renderer, FrameTimeOverlay* overlay);

    void beginFrame(eng::World& world) override;
    void sceneUnloading(eng::World& world) override;
    void drawingTime(double milliseconds);

    bool automatic() const { return stored_ == eng::GraphicsPreset::Auto; }
    // The preset drawn with: "high", or on auto "auto medium".
    std::string describe() const;
    const eng::DynamicResolution& dynamicResolution() const { return auto_; }

private:
    void apply();

    eng::Renderer& renderer_;
    FrameTimeOverlay* overlay_;
    std::optional<eng::GraphicsPreset> stored_; // none before the first frame
    std::optional<int> reportedUnknown_;
    eng::DynamicResolution auto_;
    eng::GraphicsPreset drawn_ = eng::GraphicsPreset::High;
    float drawnScale_ = 1.0f;
    bool wasMeasuring_ = true;
};
