/*
 * Lists a route object's children as references; a route without children leaves the list empty.
 */
#include "combat/Waypoints.h"

#include "platform/GameObject.h"

void takeWaypoints(const eng::ObjectRef& MovingPoints, std::vector<eng::ObjectRef>& waypoints) {
    const eng::GameObject* points = MovingPoints.get();
    if (!points) {
        return;
    }
    waypoints.clear();
    for (eng::GameObject* point : points->children()) {
        waypoints.emplace_back(point);
    }
}
