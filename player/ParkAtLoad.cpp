/*
 * Deactivates its own object in start(), its one step.
 */
#include "player/ParkAtLoad.h"

#include "platform/GameObject.h"

void ParkAtLoad::start() {
    gameObject().setActive(false);
}
