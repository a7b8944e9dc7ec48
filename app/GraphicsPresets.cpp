/*
 * Keeps the renderer's quality in step with the stored graphics preset. beginFrame compares the
 * store with stored_, and drawingTime feeds frame times to auto_ while the preset is auto;
 * whatever changes goes through apply, which records the drawn preset and scale in drawn_ and
 * drawnScale_. Those two are what beginFrame later checks auto's choice against, so a new quality
 * has to be set through apply.
 */
#include "app/GraphicsPresets.h"

#include "app/FrameTimeOverlay.h"
#include "core/PlayerSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Renderer.h"

#include <cstdio>

GraphicsPresets::GraphicsPresets(eng::Renderer& renderer, FrameTimeOverlay* overlay)
    : renderer_(renderer), overlay_(overlay) {}

void GraphicsPresets::beginFrame(eng::World& world) {
    const eng::KeyValueStore& store = world.store();
    if (const std::optional<int> unknown = player_settings::unknownGraphics(store);
        unknown && unknown != reportedUnknown_) {
        eng::logWarning("stored Graphics " + std::to_string(*unknown) +
                        " names no preset: drawing on auto");
        reportedUnknown_ = unknown;
    }
    const eng::GraphicsPreset wanted = player_settings::graphics(store);
    // stored_ is empty before the first frame, so the first call always gets in here and applies a
    // preset, even when it is the default.
    if (wanted != stored_) {
        stored_ = wanted;
        auto_.restart();
        wasMeasuring_ = true;
        apply();
        return;
    }
    if (!automatic()) {
        return;
    }
    // Logged when auto changes its preset or has just finished measuring, not for a mere change of
    // scale. The test needs the old wasMeasuring_ and drawn_, so both are updated only below.
    if (auto_.preset() != drawn_ || (wasMeasuring_ && !auto_.measuring())) {
        char line[96];
        std::snprintf(line, sizeof line, "graphics auto: %s for %.1f ms a frame",
                      std::string(eng::presetName(auto_.preset())).c_str(), auto_.targetMs());
        eng::logInfo(line);
    }
    wasMeasuring_ = auto_.measuring();
    if (auto_.preset() != drawn_ || auto_.scale() != drawnScale_) {
        apply();
    }
}

void GraphicsPresets::sceneUnloading(eng::World&) {
    if (automatic()) {
        auto_.restart();
        wasMeasuring_ = true;
        apply();
    }
}

void GraphicsPresets::drawingTime(double milliseconds) {
    if (automatic()) {
        auto_.frameTime(milliseconds);
    }
}

std::string GraphicsPresets::describe() const {
    const std::string drawn(eng::presetName(drawn_));
    return automatic() ? "auto " + drawn : drawn;
}

void GraphicsPresets::apply() {
    const eng::GraphicsPreset preset = stored_.value_or(eng::GraphicsPreset::Auto);
    drawn_ = preset == eng::GraphicsPreset::Auto ? auto_.preset() : preset;
    eng::GraphicsQuality quality = eng::qualityOf(drawn_);
    if (preset == eng::GraphicsPreset::Auto) {
        quality.renderScale = auto_.scale();
    }
    drawnScale_ = quality.renderScale;
    renderer_.setQuality(quality);
    if (overlay_) {
        overlay_->setGraphics(describe(), renderer_.quality().renderScale);
    }
}
