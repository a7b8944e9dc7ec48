#pragma once

#include "platform/Handle.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Camera;

// A map in the corner of the screen that shows a marker for every shown object carrying a
// MiniMapMarker. With a camera it shows the picture the camera draws into (its targetTexture)
// and places each marker where that camera sees the object; without one it is a plain panel
// seen from above, `worldSize` units across, centred on `centre` (or on `worldCentre` when
// no centre object is set), +Z up the map and +X to the right.
class MiniMap : public UiElement {
public:
    Ref<Camera> camera;
    ObjectRef centre;
    Vec2 worldCentre{0.0f, 0.0f}; // x, z
    float worldSize = 200.0f;
    Vec4 background{0.08f, 0.12f, 0.10f, 0.8f};
};

} // namespace eng
