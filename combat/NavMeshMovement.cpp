/*
 * Leads a navigation agent round a closed loop of waypoints by way of a marker object. start()
 * collects the list, the marker and the agent; update() then steers, measures the distance left
 * and advances the index. Pausing stops the agent and holds the marker still through canMove,
 * while setPatrolling() switches the components themselves on or off.
 */
#include "combat/NavMeshMovement.h"

#include "combat/Waypoints.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavMeshAgent.h"

void NavMeshMovement::start() {
    if (gameObject().compareTag("EnemyRobot")) {
        if (auto* legs = gameObject().getComponent<eng::Animation>()) {
            legs->crossFade("walk");
        }
    }
    takeWaypoints(MovingPoints, targertArray);
    agentDestination = gameObject().findChild(kMarkerName);
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    // The first destination is wherever the marker stands; update() moves it onto the route
    // afterwards.
    if (eng::GameObject* marker = agentDestination.get(); marker && agent) {
        agent->setDestination(marker->transform().position());
    }
    canMove = true;
    pointCount = 0;
}

void NavMeshMovement::update() {
    eng::GameObject* marker = agentDestination.get();
    if (targertArray.empty() || !marker || !agent) {
        // A patrol without waypoints, marker or agent is a scene mistake; it stands still.
        if (!warnedIncomplete_) {
            eng::logWarning("NavMeshMovement on \"" + gameObject().name() +
                            "\" needs waypoints, a \"" + kMarkerName +
                            "\" child and a navigation agent; it stands still");
            warnedIncomplete_ = true;
        }
        return;
    }
    const int count = static_cast<int>(targertArray.size());
    destination = targertArray[static_cast<std::size_t>(pointCount)];
    eng::GameObject* waypoint = destination.get();
    if (!waypoint) {
        return;
    }
    if (canMove) {
        // The agent is sent to the marker's old position before the marker moves, so a new
        // waypoint reaches the agent in the following update.
        agent->setDestination(marker->transform().position());
        marker->transform().setPosition(waypoint->transform().position());
    }
    // Measured from the object to the waypoint itself, not to the marker. This also runs while
    // canMove is false, so the index can still advance during a pause.
    distance = eng::distance(transform().position(), waypoint->transform().position());
    if (distance < targetSwitchDistance && pointCount != count) {
        pointCount += 1;
    }
    // Wrapping in the same frame keeps the index valid for the next lookup: with four waypoints,
    // leaving index 3 gives 4, which becomes 0 here.
    if (pointCount >= count) {
        pointCount = 0;
    }
}

void NavMeshMovement::PauseMovement() {
    if (agent) {
        agent->stop();
    }
    canMove = false;
}

void NavMeshMovement::ResumeMovement() {
    if (agent) {
        agent->resume();
    }
    canMove = true;
}

void setPatrolling(NavMeshMovement* patrol, eng::NavMeshAgent* agent, bool on) {
    if (patrol) {
        patrol->setEnabled(on);
    }
    if (agent) {
        agent->setEnabled(on);
    }
}

// Looks both components up on each call; a caller that already holds them can use the pointer
// overload.
void setPatrolling(eng::GameObject& object, bool on) {
    setPatrolling(object.getComponent<NavMeshMovement>(), object.getComponent<eng::NavMeshAgent>(),
                  on);
}

void NavMeshMovement::inspect(eng::Inspector& out) const {
    out.field("pointCount", static_cast<double>(pointCount));
    out.field("distance", static_cast<double>(distance));
    out.field("targetSwitchDistance", static_cast<double>(targetSwitchDistance));
    out.field("canMove", canMove);
    const eng::GameObject* waypoint = destination.get();
    out.field("destination", waypoint ? std::string_view(waypoint->name()) : std::string_view());
}
