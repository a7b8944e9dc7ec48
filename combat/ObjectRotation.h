#pragma once

#include "platform/Component.h"

// Spins a prop about its own axes at `speed` degrees a second while `canMove`: x the opposite
// way to y and z. Each turn is about that one axis as it stands after the turns before it.
class ObjectRotation : public eng::Component {
public:
    float speed = 0.0f;
    bool x = false, y = false, z = false;
    bool canMove = true;

    void update() override;
    void inspect(eng::Inspector& out) const override;
};
