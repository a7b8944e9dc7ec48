/*
 * Turns lost health into stronger smoke and switches the smoke and fire objects at their
 * thresholds. `awake` keeps the emitter's settings as built, and `update` scales from those by the
 * result of `damage`, so the effect doesn't compound from frame to frame and shrinks again if
 * health rises.
 */
#include "level/DamageSmoke.h"

#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

void DamageSmoke::awake() {
    health_ = gameObject().getComponent<HealthManager>();
    if (eng::GameObject* o = smoke.get()) {
        if (auto* emitter = o->getComponent<eng::ParticleEmitter>()) {
            smokeEmitter_ = emitter;
            baseRate_ = emitter->settings.rate;
            baseStartSize_ = emitter->settings.startSize;
            baseEndSize_ = emitter->settings.endSize;
        }
    }
}

float DamageSmoke::damage() const {
    const HealthManager* health = health_.get();
    if (!health || health->maxHealth <= 0.0f || smokeBelow <= 0.0f) {
        return 0.0f;
    }
    const float share = health->currentHealth / health->maxHealth;
    // With `smokeBelow` 0.6 and 30 of 100 health, the share is 0.3 and the result 0.5.
    return std::clamp(1.0f - share / smokeBelow, 0.0f, 1.0f);
}

void DamageSmoke::update() {
    const HealthManager* health = health_.get();
    if (!health) {
        return;
    }
    // A maximum of zero counts as full health, which also avoids dividing by it.
    const float share = health->maxHealth > 0.0f ? health->currentHealth / health->maxHealth : 1.0f;
    const float d = damage();
    if (eng::ParticleEmitter* emitter = smokeEmitter_.get()) {
        // From a thin wisp as the smoke starts to a thick column as health runs out.
        emitter->settings.rate = baseRate_ * (0.5f + 1.5f * d);
        // The sizes run from 0.7 to 1.3 times the built ones, while the rate runs from 0.5 to 2
        // times.
        emitter->settings.startSize = baseStartSize_ * (0.7f + 0.6f * d);
        emitter->settings.endSize = baseEndSize_ * (0.7f + 0.6f * d);
    }
    if (eng::GameObject* o = smoke.get(); o && switchesSmoke) {
        const bool shown = share < smokeBelow;
        if (o->activeSelf() != shown) {
            o->setActive(shown);
        }
    }
    if (eng::GameObject* o = fire.get()) {
        const bool shown = share < fireBelow && !health->characterDead;
        if (o->activeSelf() != shown) {
            o->setActive(shown);
        }
    }
}
