#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>

namespace eng {
class RigidBody;
class SoundPlayer;
} // namespace eng

// A vehicle's engine: loops its clip on the object's sound player while the vehicle is shown,
// louder the faster the vehicle goes (idle at rest, full at `fullSpeed`).
class VehicleEngineSound : public eng::Component {
public:
    std::string clip;
    float fullSpeed = 20.0f; // units a second
    float idleVolume = 0.25f;
    float fullVolume = 0.8f;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    eng::Ref<eng::SoundPlayer> player_;
    eng::Ref<eng::RigidBody> body_;
};
