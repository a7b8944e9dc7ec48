#include "platform/render/MapPicture.h"

#include "platform/render/ActiveList.h"

namespace eng {

namespace {

// Above and below anything a city holds.
constexpr float kDepthRange = 1000.0f;

} // namespace

Vec2 MapPicture::uvOf(Vec3 world) const {
    const Vec2 span = glm::max(areaMax - areaMin, Vec2(1e-3f));
    return {(world.x - areaMin.x) / span.x, (areaMax.y - world.z) / span.y};
}

Mat4 MapPicture::viewProjection() const {
    const Vec2 span = glm::max(areaMax - areaMin, Vec2(1e-3f));
    // Columns: x goes to the picture's x, z to its y (north at the top), y to the depth, higher
    // nearer. The turn from (x, y, z) to (x, z, -y) keeps the handedness a camera's view and
    // projection have together, so the meshes' front faces stay the front.
    Mat4 m(0.0f);
    m[0][0] = 2.0f / span.x;
    m[2][1] = 2.0f / span.y;
    m[1][2] = -1.0f / kDepthRange;
    m[3][0] = -2.0f * areaMin.x / span.x - 1.0f;
    m[3][1] = -2.0f * areaMin.y / span.y - 1.0f;
    m[3][2] = groundHeight / kDepthRange;
    m[3][3] = 1.0f;
    return m;
}

void MapPicture::onEnable() {
    activeList<MapPicture>().add(this);
}

void MapPicture::onDisable() {
    activeList<MapPicture>().remove(this);
}

const WalkSafeList<MapPicture>& MapPicture::active() {
    return activeList<MapPicture>();
}

} // namespace eng
