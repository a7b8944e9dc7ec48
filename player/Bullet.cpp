/*
 * Moves on game time but ages on real time, so at normal speed it covers about 1.6 units.
 */
#include "player/Bullet.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

void Bullet::start() {
    startTime = static_cast<float>(time().unscaledTime);
}

void Bullet::update() {
    if (time().unscaledTime - startTime < kLifetime) {
        transform().translate({0.0f, 0.0f, kSpeed * time().deltaTime}, eng::Space::Self);
    } else if (!removing_) {
        // Keeps destroy to one call, even if update runs again before the object is gone.
        removing_ = true;
        world().destroy(&gameObject());
    }
}
