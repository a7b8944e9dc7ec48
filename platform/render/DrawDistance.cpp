/*
 * Reduces each mesh under the object to a circle on the ground once, then every frame compares the
 * circles with the picking camera's ground position and switches only the renderers whose answer
 * changed.
 */
#include "platform/render/DrawDistance.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace eng {

void DrawDistance::start() {
    managed_.clear();
    for (MeshRenderer* renderer : gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        if (!renderer->mesh) {
            continue;
        }
        // The renderers here stand still: their bounds are taken once.
        const auto [lo, hi] = renderer->mesh->bounds();
        const Transform& at = renderer->gameObject().transform();
        const Vec3 centre = at.transformPoint((lo + hi) * 0.5f);
        // Only the spread on the ground counts: a tall thing is as near as its foot.
        const Vec3 half = (hi - lo) * 0.5f * at.lossyScale();
        // Half extents of 3 and 4 on x and z give a radius of 5, a circle that holds the box
        // however it is turned about the vertical.
        const float radius = glm::length(Vec2(half.x, half.z));
        managed_.push_back({renderer, {centre.x, 0.0f, centre.z}, radius});
    }
}

void DrawDistance::lateUpdate() {
    const Camera* camera = Camera::picking(world());
    // Without a camera the renderers and the count stay as the last frame left them.
    if (!camera) {
        return;
    }
    const Vec3 eye = camera->gameObject().transform().position();
    const Vec3 ground{eye.x, 0.0f, eye.z};
    shown_ = 0;
    for (const Managed& m : managed_) {
        MeshRenderer* renderer = m.renderer.get();
        if (!renderer) {
            continue;
        }
        // The circle's nearest edge counts: with a distance of 100 and a radius of 5, a renderer
        // stays on until its centre is 105 away.
        const bool near = glm::distance(ground, m.centre) - m.radius <= distance;
        if (renderer->enabled() != near) {
            renderer->setEnabled(near);
        }
        shown_ += near ? 1 : 0;
    }
}

void DrawDistance::inspect(Inspector& out) const {
    out.field("distance", static_cast<double>(distance));
    out.field("shown", static_cast<double>(shown_));
}

} // namespace eng
