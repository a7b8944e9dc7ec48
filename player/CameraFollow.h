#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <optional>
#include <vector>

// The chase camera on "MainCamera": after every frame's updates it trails `distance` behind the
// target and `height` above it, easing its heading (the shorter way round) and its height, and
// looks at the target. A transformation re-aims it with cameraSwitch at the form to come.
//
// One addition after the chase itself: with stayOutOfWalls on, a wall between the target and
// the camera pulls the camera in front of it, so it never shows the inside of a tower.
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

    // Re-aims at the form a transformation starting now will show (reads isTransformed and
    // transformationMode before they change).
    void cameraSwitch();

    void lateUpdate() override;
    void inspect(eng::Inspector& out) const override;

private:
    void keepOutOfWalls(const eng::GameObject& followed);

    // The eased height of the last frame, when a wall pulled the camera off it.
    std::optional<float> heightBeforeWall_;
};
