/*
 * Turns one growing distance into a position and heading on the rectangle, so the corners need no
 * stored state.
 */
#include "frontend/DemoRobotWalker.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void DemoRobotWalker::update() {
    distance += speed * time().deltaTime;
    const eng::Vec2 size = cornerMax - cornerMin;
    const float perimeter = 2.0f * (size.x + size.y);
    float d = eng::repeat(distance, perimeter);
    eng::Vec2 p, heading;
    // Each failed test takes that side's length off d, leaving the way along the next side: on a
    // 10 by 6 rectangle, 13 becomes 3 on the second side.
    if (d < size.x) {
        p = cornerMin + eng::Vec2(d, 0.0f);
        heading = {1.0f, 0.0f};
    } else if ((d -= size.x) < size.y) {
        p = {cornerMax.x, cornerMin.y + d};
        heading = {0.0f, 1.0f};
    } else if ((d -= size.y) < size.x) {
        p = {cornerMax.x - d, cornerMax.y};
        heading = {-1.0f, 0.0f};
    } else {
        d -= size.x;
        p = {cornerMin.x, cornerMax.y - d};
        heading = {0.0f, -1.0f};
    }
    transform().setPosition({p.x, 0.0f, p.y});
    transform().setRotation(eng::lookRotation({heading.x, 0.0f, heading.y}));
}
