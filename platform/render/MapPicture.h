#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/WalkSafeList.h"

#include <string>

namespace eng {

// A picture of the meshes on its object and under it, seen straight down through an
// orthographic view of `areaMin` .. `areaMax` (world x, z), +X to the right and +Z up the
// picture, lit by the scene's sun without shadows. The renderer draws it into
// `targetTexture` once, in the first frame it is shown (again after `redraw`), before the
// cameras: what stands still is drawn once instead of every frame. Headless runs have no
// renderer, so there it is never drawn; `uvOf` still tells where a point falls on it.
class MapPicture : public Component {
public:
    std::string targetTexture = "mapPicture";
    int size = 512; // pixels a side
    Vec2 areaMin{-100.0f, -100.0f}, areaMax{100.0f, 100.0f};
    // The height the picture is lined up at: a view from above meets the ground here.
    float groundHeight = 0.0f;
    Vec4 clearColor{0.08f, 0.12f, 0.10f, 1.0f};
    // How far away the map is seen from (its camera's height above the ground): the scene's
    // fog at that distance lies evenly over the picture, as over a view from there; 0: none.
    float seenFrom = 0.0f;

    // Where a world point falls on the picture: (0,0) its top left (north-west corner), (1,1)
    // its bottom right; outside 0 .. 1 off the picture.
    Vec2 uvOf(Vec3 world) const;
    // World to the picture's clip space, x and z onto the picture, higher y nearer.
    Mat4 viewProjection() const;

    bool drawn() const { return drawn_; }
    void markDrawn() { drawn_ = true; }
    void redraw() { drawn_ = false; }

    void onEnable() override;
    void onDisable() override;
    // The shown and enabled pictures of every world.
    static const WalkSafeList<MapPicture>& active();

private:
    bool drawn_ = false;
};

} // namespace eng
