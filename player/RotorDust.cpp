/*
 * Casts a ray down each frame, moves the dust emitter to the point it hits and sets the emission
 * rate from the distance. awake() must have stored the emitter and its built rate first; without
 * an emitter or physics, update() does nothing.
 */
#include "player/RotorDust.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

void RotorDust::awake() {
    if (eng::GameObject* o = dust.get()) {
        emitter_ = o->getComponent<eng::ParticleEmitter>();
        if (emitter_) {
            // Kept apart because update() overwrites the setting; scaling the setting itself would
            // shrink it further each frame.
            fullRate_ = emitter_->settings.rate;
        }
    }
}

void RotorDust::update() {
    eng::ParticleEmitter* emitter = emitter_.get();
    const eng::PhysicsWorld* physics = world().system<eng::PhysicsWorld>();
    if (!emitter || !physics) {
        return;
    }
    const auto ground = physics->raycast(transform().position(), -eng::kUp, reach,
                                         eng::QueryTriggers::Ignore, &gameObject());
    if (!ground) {
        if (emitter->isEmitting()) {
            emitter->stop(); // what was blown up settles on its own
        }
        return;
    }
    emitter->transform().setPosition(ground->point + eng::Vec3(0.0f, 0.2f, 0.0f));
    // At 7 of 14 metres closeness is 0.5 and the rate 0.25 + 0.375 = 0.625 of full; at the limit
    // of reach a quarter remains.
    const float closeness = 1.0f - std::clamp(ground->distance / reach, 0.0f, 1.0f);
    emitter->settings.rate = fullRate_ * (0.25f + 0.75f * closeness);
    if (!emitter->isEmitting()) {
        emitter->play();
    }
}
