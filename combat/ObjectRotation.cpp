/*
 * Turns an object a little each frame about its chosen axes. The turns are combined in a local
 * rotation and written back once.
 */
#include "combat/ObjectRotation.h"

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void ObjectRotation::update() {
    if (!canMove) {
        return;
    }
    const float step = speed * time().deltaTime;
    // Multiplying on the right turns about the object's own axis, whatever its tilt.
    eng::Quat rotation = transform().rotation();
    // The order x, y, z matters, since rotations don't commute. At speed 90 a 0.02 s frame turns
    // 1.8 degrees per chosen axis.
    if (x) {
        rotation = rotation * eng::fromEuler({-step, 0.0f, 0.0f});
    }
    if (y) {
        rotation = rotation * eng::fromEuler({0.0f, step, 0.0f});
    }
    if (z) {
        rotation = rotation * eng::fromEuler({0.0f, 0.0f, step});
    }
    transform().setRotation(rotation);
}

void ObjectRotation::inspect(eng::Inspector& out) const {
    out.field("speed", static_cast<double>(speed));
    out.field("canMove", canMove);
}
