/*
 * Turns by speed times frame time, so 30 degrees per second over a 0.02 s frame gives 0.6 degrees.
 */
#include "frontend/Turntable.h"

#include "platform/World.h"

void Turntable::update() {
    if (const eng::MeshRenderer* cover = stillWhileDrawn.get();
        cover && cover->isActiveAndEnabled()) {
        return;
    }
    gameObject().transform().rotate({0.0f, degreesPerSecond * world().time().deltaTime, 0.0f},
                                    eng::Space::World);
}
