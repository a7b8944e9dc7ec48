/*
 * Keeps an engine clip looping and sets its volume each frame from the speed of the object's body;
 * without a body it stays at the idle volume.
 */
#include "player/VehicleEngineSound.h"

#include "platform/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/sound/SoundPlayer.h"

#include <algorithm>

void VehicleEngineSound::awake() {
    player_ = gameObject().getComponent<eng::SoundPlayer>();
    body_ = gameObject().getComponent<eng::RigidBody>();
}

void VehicleEngineSound::onEnable() {
    if (eng::SoundPlayer* sound = player_.get()) {
        sound->setClip(clip);
        sound->setLoop(true);
        sound->setVolume(idleVolume);
        sound->play();
    }
}

void VehicleEngineSound::update() {
    eng::SoundPlayer* sound = player_.get();
    if (!sound) {
        return;
    }
    const eng::RigidBody* body = body_.get();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const float share = std::clamp(speed / fullSpeed, 0.0f, 1.0f);
    // With the defaults, 10 units a second gives a share of 0.5 and a volume of 0.525.
    sound->setVolume(idleVolume + (fullVolume - idleVolume) * share);
}
