#pragma once

#include "platform/Handle.h"
#include "platform/ui/UiElement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

class Camera;
class MapPicture;
class MiniMapMarker;

// A map in the corner of the screen that shows a marker for every shown object carrying a
// MiniMapMarker. With a camera it shows what that camera looks down on and places each marker
// where that camera sees the object: the part of `picture` under the camera's view (its ground
// seen through the map's corners) when a picture is set, else the picture the camera draws
// itself (its targetTexture). Without a camera it is a plain panel seen from above,
// `worldSize` units across, centred on `centre` (or on `worldCentre` when no centre object is
// set), +Z up the map and +X to the right, showing that part of `picture` if there is one.
class MiniMap : public UiElement {
public:
    Ref<Camera> camera;
    Ref<MapPicture> picture;
    ObjectRef centre;
    Vec2 worldCentre{0.0f, 0.0f}; // x, z
    float worldSize = 200.0f;
    Vec4 background{0.08f, 0.12f, 0.10f, 0.8f};
    // How often the map follows the camera and the markers: 1 every frame, 3 every third frame
    // (in between, the view and the markers hold still). A marker that is shown or removed in
    // between appears or goes at once.
    int updateEveryFrames = 1;

    // The picture's coordinates at the map's corners (top left, top right, bottom right,
    // bottom left) for a map of `pixels`: through the camera down onto the picture's
    // ground, or the plain panel's square. Empty when a corner's view never meets the ground
    // (a camera turned up to the sky).
    std::optional<std::array<Vec2, 4>> pictureCorners(Vec2 pixels) const;
    // Where `world` shows on a map of `pixels`, from its top left; empty when the camera
    // has it behind itself.
    std::optional<Vec2> placeOnMap(Vec3 world, Vec2 pixels) const;

    // What the map shows now on a map of `pixels`: the picture's corners and each shown
    // marker with its place, updated as `updateEveryFrames` says.
    struct View {
        std::optional<std::array<Vec2, 4>> corners;
        std::vector<std::pair<const MiniMapMarker*, Vec2>> markers;
    };
    const View& view(Vec2 pixels);

private:
    struct Held {
        bool valid = false;
        std::uint64_t frame = 0;
        Vec2 pixels{0.0f};
        std::optional<std::array<Vec2, 4>> corners;
        std::vector<std::pair<Ref<MiniMapMarker>, std::optional<Vec2>>> places;
    };
    Held held_;
    View view_;
};

} // namespace eng
