#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

class HealthManager;
namespace eng {
class ParticleEmitter;
}

// Smoke and fire from a damaged robot (the health component on the same object), growing as
// its health drops: the smoke shows below `smokeBelow` of the maximum health, thickening and
// widening until health is gone, and the fire below `fireBelow`. A dead robot's fire goes out
// and its smoke smoulders on. Where the health component switches the smoke itself (the
// player's forms), `switchesSmoke` is false and only its growth is set here.
//
//   awake    takes the health component and the smoke's settings as built
//   update   every frame while shown
class DamageSmoke : public eng::Component {
public:
    eng::ObjectRef smoke; // a smoke emitter's object
    eng::ObjectRef fire;  // a fire emitter's object
    bool switchesSmoke = true;
    float smokeBelow = 0.6f; // shares of the maximum health
    float fireBelow = 0.25f;

    // 0 with health at `smokeBelow` of the maximum or above, 1 with none left.
    float damage() const;

    void awake() override;
    void update() override;

private:
    eng::Ref<HealthManager> health_;
    eng::Ref<eng::ParticleEmitter> smokeEmitter_;
    float baseRate_ = 0.0f, baseStartSize_ = 0.0f, baseEndSize_ = 0.0f;
};
