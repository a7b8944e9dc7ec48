#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

// The mini-map camera: hovers at a fixed height straight above the form the player is shown
// in, so the map shows where the player is whether the robot walks or a vehicle is driven.
// While no form is shown (a transformation plays) it stays above the last one. The map stays
// north-up; with `rotataion` it turns with the form's heading, still looking straight down.
// `playerMarker`, when set, is put below the camera over the form and turned to its heading,
// so the map's player marker points the way the form faces.
//
//   start    target := the entry of `player` at SelectCount, if there is one
//   update   every frame: target := the shown form, if any; then follow it
class MiniMapCameraFollow : public eng::Component {
public:
    // Above where the helicopter flies (84 at most), so its chase camera never sees the marker.
    static constexpr float kMarkerBelowCamera = 10.0f;

    eng::ObjectRef target;
    float height = 120.0f;
    bool rotataion = false; // turn the map with the form's heading
    // optional: the robot looks, indexed like the robot screen; only the chosen one is set
    std::vector<eng::ObjectRef> player;
    eng::ObjectRef playerMarker; // optional: turned to the form's heading

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    eng::Vec3 sceneAngles_{0.0f}; // the camera's own pitch and roll, kept when it turns
    float markerHeading_ = 0.0f;
};
