#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/WalkSafeList.h"

#include <string>
#include <vector>

namespace eng {

class World;

// A perspective camera looking along its object's +Z. Cameras draw in order of `depth`
// (lowest first); a camera with a target texture draws into that texture (the mini-map)
// instead of the window.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    bool renderingEnabled = true;
    Vec4 clearColor{0.53f, 0.70f, 0.86f, 1.0f};
    std::string targetTexture;                 // empty: the window
    int targetWidth = 512, targetHeight = 512; // pixels of the target texture
    // The camera whose view the scene's taps and 3D picking go through.
    bool usedForPicking = false;

    // The matrices in OpenGL's clip convention (the view flips our forward +Z to GL's -Z).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;

    // Screen pixels with the origin at the top left; z is the distance in front of the
    // camera (negative: behind it).
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Ray screenPointToRay(Vec2 screen, Vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;
    // The shown and enabled cameras of every world, in the order they were shown.
    static const WalkSafeList<Camera>& active();

    // The camera that taps go through: the first shown one marked usedForPicking, else the
    // one on the object tagged "MainCamera", else any shown camera.
    static Camera* picking(const World& world);
};

} // namespace eng
