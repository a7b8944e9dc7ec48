#pragma once

#include "platform/Component.h"
#include "platform/WalkSafeList.h"
#include "platform/render/Mesh.h"

#include <string>
#include <vector>

namespace eng {

// Draws a mesh at its object's transform, tinted by `color` (multiplied with the mesh's own
// vertex colours), with an optional texture: a material's or a picture's name.
class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    Vec4 color{1.0f};
    std::string texture; // a material or picture name (docs/engine.md, "Drawing"); empty: none
    bool castShadows = true;
    // Small things (street furniture) that the lower presets leave out beyond
    // GraphicsQuality::detailDistance of the view.
    bool detail = false;
    // Light of its own (a lamp's head), added to the light it takes at the renderer's emissive
    // scale: 1 at a scale of 1 shows it as bright as in full sun, at night too.
    float glow = 0.0f;

    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr m, Vec4 c = Vec4(1.0f)) : mesh(std::move(m)), color(c) {}

    void onEnable() override;
    void onDisable() override;
    void inspect(Inspector& out) const override { out.field("enabled", enabled()); }

    // The shown and enabled mesh renderers of every world.
    static const WalkSafeList<MeshRenderer>& active();
};

} // namespace eng
