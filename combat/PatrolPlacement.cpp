/*
 * Fits one shared set of patrol routes to the level being played. awake() turns the level number
 * into a spawn point, moves the route group there, and then has placeOnRoute() set the movers on
 * their routes.
 */
#include "combat/PatrolPlacement.h"

#include "combat/NavMeshMovement.h"
#include "core/Campaign.h"
#include "core/SharedState.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

#include <cmath>

int PatrolPlacement::spawnIndex(int levelSelect) {
    // Level 7 is slot 2 of its mission, so index 1; a number outside the campaign has slot 0 and
    // gives -1, which awake() rejects.
    return campaign::slotOf(levelSelect) - 1;
}

void PatrolPlacement::awake() {
    eng::GameObject* group = routes.get();
    const int index = spawnIndex(LevelSelectionShared::LevelSelect);
    if (!group || index < 0 || index >= static_cast<int>(spawnPoints.size())) {
        return; // the routes stay where the scene built them
    }
    eng::GameObject* spawn = spawnPoints[static_cast<std::size_t>(index)].get();
    if (!spawn) {
        return;
    }
    const float heading = spawn->transform().eulerAngles().y;
    // Rounds to the nearest quarter turn: 100 / 90 is about 1.11, which rounds to 1 and gives 90
    // degrees.
    const float onGrid = std::round(heading / 90.0f) * 90.0f;
    group->transform().setPositionAndRotation(spawn->transform().position(),
                                              eng::fromEuler({0.0f, onGrid, 0.0f}));
    // Must follow the group's move, because placeOnRoute() reads the waypoints' world positions.
    for (const eng::ObjectRef& moverRef : movers) {
        if (eng::GameObject* mover = moverRef.get()) {
            placeOnRoute(*mover);
        }
    }
}

void PatrolPlacement::placeOnRoute(eng::GameObject& mover) {
    auto* patrol = mover.getComponent<NavMeshMovement>();
    eng::GameObject* route = patrol ? patrol->MovingPoints.get() : nullptr;
    if (!route || route->childCount() < 2) {
        return;
    }
    const eng::Vec3 first = route->child(0)->transform().position();
    const eng::Vec3 second = route->child(1)->transform().position();
    mover.transform().setPositionAndRotation(first, eng::lookRotation(second - first));
}
