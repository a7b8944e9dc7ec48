#include "combat/CarDestruction.h"

#include "combat/NavMeshMovement.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"

void CarDestruction::awake() {
    receive("ApplyDamage", [this](const eng::MessageArg& amount) {
        if (isDestroyed || amount.asFloat() <= 0.0f) {
            return;
        }
        // Only a player form rams a car hard enough to send damage: the shown one is the rammer.
        eng::GameObject* rammer = world().findWithTag("Player");
        Destroy(rammer ? *rammer : gameObject());
    });
}

void CarDestruction::start() {
    isDestroyed = false;
}

void CarDestruction::wreck(eng::GameObject& target, eng::GameObject& hittingObject) {
    if (!target.compareTag("EnemyCar")) {
        return;
    }
    if (auto* car = target.getComponent<CarDestruction>()) {
        car->Destroy(hittingObject);
    }
}

void CarDestruction::Destroy(eng::GameObject& hittingObject) {
    if (isDestroyed) {
        return;
    }
    isDestroyed = true;
    setPatrolling(gameObject(), false);
    if (auto* body = gameObject().getComponent<eng::RigidBody>()) {
        // A patrolling car is carried by its agent; once wrecked, physics has it.
        body->setKinematic(false);
        body->addForce(hittingObject.transform().forward() * kPush, eng::ForceMode::Force);
    }
    attachEffect(Fire);
    startSequence(ExplosionDelay());
}

eng::Task CarDestruction::ExplosionDelay() {
    co_await eng::WaitSeconds{kExplosionAfter};
    attachEffect(Explosion);
    charWreck();
    if (auto* sound = gameObject().getComponent<eng::SoundPlayer>()) {
        sound->playOnce("explosion");
    }
    world().destroy(&gameObject(), kRemovalAfter);
}

void CarDestruction::attachEffect(const eng::Template& effect) {
    if (!effect) {
        return;
    }
    world().instantiate(effect, transform().position(), transform().rotation(), &gameObject());
}

// What is left after the explosion reads as a burnt-out shell until it is removed.
void CarDestruction::charWreck() {
    for (eng::MeshRenderer* look : gameObject().getComponentsInChildren<eng::MeshRenderer>(true)) {
        look->color = eng::Vec4(0.12f, 0.11f, 0.1f, 1.0f);
    }
}

void CarDestruction::inspect(eng::Inspector& out) const {
    out.field("isDestroyed", isDestroyed);
}
