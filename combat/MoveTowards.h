#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

// Walks its object along a list of waypoints without path finding, turning towards each one,
// while `isMove` is true. Standing exactly on the last waypoint stops it and wins the level
// (`isLevelFinish`). Nothing here sets `isMove`: whoever places a walker decides when it goes.
//
//   start()   the waypoints from `MovingPoints` (when set) and the first target.
//   update()  every frame: arrival by exact position, the finish, the turn and the step.
class MoveTowards : public eng::Component {
public:
    eng::ObjectRef MovingPoints; // optional when `targertArray` is set by the scene
    std::vector<eng::ObjectRef> targertArray;
    eng::ObjectRef target;
    int pointCount = 0;
    float distance = 0.0f;
    float moveSpeed = 5.0f; // units a second
    float damping = 6.0f;   // turning rate, 1/s
    bool isMove = false;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
