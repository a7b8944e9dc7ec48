#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

#include <optional>
#include <utility>
#include <vector>

// The chase camera on "MainCamera": after every frame's updates it trails `distance` behind the
// target and `height` above it, easing its heading (the shorter way round) and its height, and
// looks at the target. A transformation re-aims it with cameraSwitch at the form to come.
//
// Two additions to the chase itself:
// - With stayOutOfWalls on, a wall between the target and the camera first lifts the camera, at
//   its chase distance, up to `wallRiseLimit` above its chase height, until it sees the target
//   over the wall; only a wall taller than that pulls it in front of the wall, along the
//   lifted line, so it never shows the inside of a tower. Looking down from above, the form
//   covers less of the view ahead than from straight behind; closer than `seeThroughWithin`
//   to the target its meshes turn see-through (`seeThroughAlpha`) until the camera backs off.
// - While it follows the robot (entry 0 of targetArray, or the scene's target while the list is
//   empty), the camera stands `shoulderOffset` units to the robot's right of where the chase
//   puts it and looks parallel to its chase line, past the robot's right shoulder: distance and
//   height stay those of the chase, and the line from the camera to where the robot aims runs
//   beside the robot instead of through its back. 0 is the plain chase.
class CameraFollow : public eng::Component {
public:
    eng::ObjectRef target;
    float distance = 6.4f;
    float height = 1.4f;
    float heightDamping = 2.0f;              // 1/s
    float rotationDamping = 3.0f;            // 1/s
    int angle = 0;                           // degrees added to the target's heading
    std::vector<eng::ObjectRef> targetArray; // 0 robot, 1 motorbike, 2 car, 3 helicopter
    bool stayOutOfWalls = true;
    float wallMargin = 0.4f; // how far in front of a wall the camera stays
    float wallRiseLimit = 4.0f;
    float seeThroughWithin = 2.0f;
    float seeThroughAlpha = 0.3f;
    float shoulderOffset = 0.0f;
    static constexpr float kShoulderOffset = 1.2f; // the robot's half width is about 0.5

    // Re-aims at the form a transformation starting now will show (reads isTransformed and
    // transformationMode before they change).
    void cameraSwitch();

    void start() override;
    void lateUpdate() override;
    void inspect(eng::Inspector& out) const override;

private:
    // `lookAt` is the point the camera looks at (the target, or beside it over the shoulder).
    void keepOutOfWalls(const eng::GameObject& followed, eng::Vec3 lookAt);
    float sideOffsetFor(const eng::GameObject& followed) const;
    // `kept`, for the line the camera keeps from frame to frame: a still camera casts it again.
    bool seesFrom(eng::Vec3 eye, eng::Vec3 camera, const eng::GameObject& followed,
                  eng::PhysicsWorld::RepeatedRay* kept = nullptr) const;
    void seeThrough(eng::GameObject* followed);

    // The eased height of the last frame, when a wall pulled the camera off it.
    std::optional<float> heightBeforeWall_;
    // The meshes made see-through, with the alpha each had.
    eng::ObjectRef fadedForm_;
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, float>> faded_;
    mutable eng::PhysicsWorld::RepeatedRay sightLine_;
};
