#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

namespace eng {
class GameObject;
class NavMeshAgent;
} // namespace eng

// Drives the object's navigation agent round a loop of waypoints, the children of
// `MovingPoints` in child order. The agent heads for the marker child "ReferenceMovingPoint",
// which is moved onto the current waypoint every frame, so the agent follows one frame behind.
// Enemy robots and enemy cars patrol with it; it is switched off (with the agent) while an
// enemy engages and when a car is wrecked, and keeps its waypoint index meanwhile.
//
//   start()   builds the waypoint list, takes the marker and the agent, sets the shared
//             `canMove` and starts at the first waypoint.
//   update()  every frame: the marker and the agent's destination (while `canMove`), the
//             distance, the switch to the next waypoint below `targetSwitchDistance`.
class NavMeshMovement : public eng::Component, public NavMeshMovementShared {
public:
    static constexpr const char* kMarkerName = "ReferenceMovingPoint";

    eng::Ref<eng::NavMeshAgent> agent;
    eng::ObjectRef MovingPoints;
    std::vector<eng::ObjectRef> targertArray;
    int pointCount = 0;
    eng::ObjectRef destination;
    float distance = 0.0f;
    eng::ObjectRef agentDestination;
    float targetSwitchDistance = 5.0f;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    // Stop or resume this patrol's agent; either one switches every patrol's `canMove`.
    void PauseMovement();
    void ResumeMovement();

private:
    bool warnedIncomplete_ = false;
};

// Switches a patrol and its navigation agent off or on as a pair (either may be missing): an
// enemy that engages, dies or is wrecked stops patrolling, and keeps its waypoint index.
void setPatrolling(NavMeshMovement* patrol, eng::NavMeshAgent* agent, bool on);
// The same for the patrol and the agent of `object`.
void setPatrolling(eng::GameObject& object, bool on);
