/*
 * Steps an object straight from waypoint to waypoint and flags the level as finished at the last
 * one. update() picks the target by pointCount, tests for arrival, handles the finish, then turns
 * and moves. The index is shared between frames, so an arrival in one frame changes the target in
 * the next.
 */
#include "combat/MoveTowards.h"

#include "combat/Waypoints.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/Animation.h"

#include <string>

void MoveTowards::start() {
    pointCount = 0;
    takeWaypoints(MovingPoints, targertArray);
    if (!targertArray.empty()) {
        target = targertArray.front();
    }
}

void MoveTowards::update() {
    const int count = static_cast<int>(targertArray.size());
    if (count > 0) {
        target = targertArray[static_cast<std::size_t>(pointCount)];
    }
    eng::GameObject* goal = target.get();
    if (!goal) {
        return; // a walker without waypoints is a scene mistake; it stands still
    }
    const eng::Vec3 here = transform().position();
    const eng::Vec3 there = goal->transform().position();
    distance = eng::distance(here, there);
    // Arrival is an exact match: the last step of a move lands on the waypoint itself.
    if (distance == 0.0f) {
        pointCount += 1;
        eng::logInfo("Point Count" + std::to_string(pointCount));
    }
    // With three waypoints, arrivals take pointCount from 0 to 3, which ends the walk. The reset
    // to 0 keeps the index inside the list for the next frame's lookup.
    if (pointCount == count) {
        eng::logInfo("Array length" + std::to_string(count));
        eng::logInfo("Reached");
        if (auto* legs = gameObject().getComponent<eng::Animation>()) {
            legs->crossFade("idle");
        }
        isMove = false;
        pointCount = 0;
        GameSetupShared::isLevelFinish = true;
    }
    if (!isMove) {
        return;
    }
    const float dt = time().deltaTime;
    // On arrival the direction has zero length and gives no facing, so the turn is skipped.
    // Otherwise a 0.02 s frame covers 6 × 0.02 = 0.12 of the remaining turn.
    if (distance > 0.0f) {
        const eng::Quat facing = eng::lookRotation(there - here);
        transform().setRotation(eng::slerp(transform().rotation(), facing, damping * dt));
    }
    // The step stops at the target instead of passing it: with 0.04 units left and a step of 0.1,
    // it lands exactly there, which the arrival test relies on.
    transform().setPosition(eng::moveTowards(here, there, moveSpeed * dt));
}

void MoveTowards::inspect(eng::Inspector& out) const {
    out.field("pointCount", static_cast<double>(pointCount));
    out.field("distance", static_cast<double>(distance));
    out.field("isMove", isMove);
}
