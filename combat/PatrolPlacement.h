#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

// The level scene's patrols serve every level: at set-up this moves the group of patrol routes
// onto the spawn point of the level being played (its heading snapped to the street grid, so
// the routes stay on the streets) and puts every patrolling enemy and car on the first waypoint
// of its route, facing the second. The level controller's own set-up stays as it is.
//
//   awake()   once, when the level scene is built, before any patrol first runs.
class PatrolPlacement : public eng::Component {
public:
    std::vector<eng::ObjectRef> spawnPoints; // the level controller's; the level picks one
    eng::ObjectRef routes;                   // the parent of every patrol's waypoint group
    std::vector<eng::ObjectRef> movers;

    // The spawn point of a level (1 to 20) within its mission, 0 to 4; -1 for any other value.
    static int spawnIndex(int levelSelect);
    // Puts a patrolling object on the first waypoint of its route, facing the second.
    static void placeOnRoute(eng::GameObject& mover);

    void awake() override;
};
