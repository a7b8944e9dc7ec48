#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace eng {
class ParticleEmitter;
}

// The dust the helicopter's rotor blows off the ground (or a roof) under it: the `dust`
// emitter's object is kept on the ground straight below, emitting while that ground is within
// `reach`, more the closer it is, and stops once the helicopter has climbed out of reach.
//
//   awake    takes the dust's emitter and its rate as built
//   update   every frame while shown: one ray down
class RotorDust : public eng::Component {
public:
    eng::ObjectRef dust;
    float reach = 14.0f; // metres from the helicopter to the ground

    void awake() override;
    void update() override;

private:
    eng::Ref<eng::ParticleEmitter> emitter_;
    float fullRate_ = 0.0f;
};
