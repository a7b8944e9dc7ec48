/*
 * Works out which part of a map picture to show and where each marker falls on it. Both
 * pictureCorners() and placeOnMap() take one of two paths, through the camera or from a flat
 * square seen from above, and must agree on the path and scale or markers would drift off the
 * picture. view() calls them and holds their results between updates, while the list of shown
 * markers is read afresh on each call.
 */
#include "platform/ui/MiniMap.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/ui/MiniMapMarker.h"

#include <algorithm>

namespace eng {

std::optional<std::array<Vec2, 4>> MiniMap::pictureCorners(Vec2 pixels) const {
    const MapPicture* shown = picture.get();
    if (!shown || pixels.x <= 0.0f || pixels.y <= 0.0f) {
        return std::nullopt;
    }
    const std::array<Vec2, 4> screen{Vec2(0.0f), Vec2(pixels.x, 0.0f), pixels,
                                     Vec2(0.0f, pixels.y)};
    std::array<Vec2, 4> uv{};
    const Camera* view = camera.get();
    if (!view) {
        Vec3 middle{worldCentre.x, 0.0f, worldCentre.y};
        if (const GameObject* c = centre.get()) {
            middle = c->transform().position();
        }
        // The width spans `worldSize` and the height follows the map's shape: 200 units on 100 by
        // 50 pixels gives a half of (100, 50), so the top left corner lies 100 units toward -X and
        // 50 toward +Z of the middle.
        const Vec2 half = Vec2(1.0f, pixels.y / pixels.x) * std::max(worldSize, 1e-3f) * 0.5f;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec2 offset = (screen[k] / pixels * 2.0f - 1.0f) * half; // +y down the map
            uv[k] = shown->uvOf(middle + Vec3(offset.x, 0.0f, -offset.y));
        }
        return uv;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const Ray ray = view->screenPointToRay(screen[k], pixels);
        // Level or upward, the corner's view never comes down to the ground.
        if (ray.direction.y > -1e-4f) {
            return std::nullopt;
        }
        // Solves origin.y + along * direction.y = groundHeight: from 50 above the ground with a
        // direction.y of -0.5, the ray meets it at 100. The test above keeps the divisor away from
        // zero.
        const float along = (shown->groundHeight - ray.origin.y) / ray.direction.y;
        if (along <= 0.0f) {
            return std::nullopt; // the camera is under the ground
        }
        uv[k] = shown->uvOf(ray.origin + ray.direction * along);
    }
    return uv;
}

std::optional<Vec2> MiniMap::placeOnMap(Vec3 world, Vec2 pixels) const {
    if (const Camera* view = camera.get()) {
        const Vec3 seen = view->worldToScreenPoint(world, pixels);
        if (seen.z <= 0.0f) {
            return std::nullopt;
        }
        return Vec2(seen);
    }
    Vec3 middle{worldCentre.x, 0.0f, worldCentre.y};
    if (const GameObject* c = centre.get()) {
        middle = c->transform().position();
    }
    // One scale for both axes, taken from the width: 200 units on 100 pixels is 0.5 pixels a unit,
    // so an object 40 units toward +Z shows 20 pixels above the middle.
    const float perUnit = pixels.x / std::max(worldSize, 1e-3f);
    return pixels * 0.5f + Vec2(world.x - middle.x, -(world.z - middle.z)) * perUnit;
}

const MiniMap::View& MiniMap::view(Vec2 pixels) {
    const std::uint64_t frame = time().frameCount;
    const auto every = static_cast<std::uint64_t>(std::max(updateEveryFrames, 1));
    // With 3, an update at frame 10 holds through 11 and 12, and the next comes at 13. A new map
    // size updates at once, since held places are in pixels of the old one.
    const bool update = every == 1 || !held_.valid || held_.pixels != pixels ||
                        frame < held_.frame || frame - held_.frame >= every;
    if (update) {
        held_.valid = true;
        held_.frame = frame;
        held_.pixels = pixels;
        held_.corners = pictureCorners(pixels);
        held_.places.clear();
    }
    // The result lives in `view_`, so the reference returned is overwritten by the next call.
    view_.corners = held_.corners;
    view_.markers.clear();
    for (MiniMapMarker* marker : MiniMapMarker::shown(world())) {
        const Ref<MiniMapMarker> ref(marker);
        auto it = std::find_if(held_.places.begin(), held_.places.end(),
                               [&](const auto& place) { return place.first == ref; });
        if (it == held_.places.end()) {
            // A marker shown since the last update is placed at once.
            held_.places.emplace_back(ref, placeOnMap(marker->transform().position(), pixels));
            // Adding may move the vector's storage, so the iterator is taken again.
            it = held_.places.end() - 1;
        }
        // An empty place is held too: a marker behind the camera stays off the map until the next
        // update.
        if (it->second) {
            view_.markers.emplace_back(marker, *it->second);
        }
    }
    return view_;
}

} // namespace eng
