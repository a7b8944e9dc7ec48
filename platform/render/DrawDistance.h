#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <vector>

namespace eng {

class MeshRenderer;

// Draws the mesh renderers under its object only while they are near the view: a renderer
// whose mesh's bounds lie further than `distance` from the picking camera, measured on the
// ground plane, is switched off, and on again once the camera comes back. For the many small
// things of a city that a few pixels would show from afar.
//
//   start()       collects the renderers under its object (those added later are not managed).
//   lateUpdate()  every frame, after the camera has moved: switches each on or off.
class DrawDistance : public Component {
public:
    float distance = 100.0f;

    void start() override;
    void lateUpdate() override;
    void inspect(Inspector& out) const override;

private:
    struct Managed {
        Ref<MeshRenderer> renderer;
        Vec3 centre; // world space, on the ground plane
        float radius;
    };
    std::vector<Managed> managed_;
    int shown_ = 0;
};

} // namespace eng
