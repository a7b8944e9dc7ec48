/*
 * Creates a shot, marks its shooter, gives it a velocity and schedules its removal. The shorter
 * overload passes the muzzle's own rotation to the longer one, which does the work.
 */
#include "combat/LaunchShot.h"

#include "combat/BulletScript.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/RigidBody.h"

eng::GameObject* launchShot(eng::World& world, const eng::Template& shotTemplate,
                            const eng::GameObject& muzzle, eng::GameObject* shooter,
                            float fireSpeed, float lifetime) {
    return launchShot(world, shotTemplate, muzzle, muzzle.transform().rotation(), shooter,
                      fireSpeed, lifetime);
}

eng::GameObject* launchShot(eng::World& world, const eng::Template& shotTemplate,
                            const eng::GameObject& muzzle, eng::Quat rotation,
                            eng::GameObject* shooter, float fireSpeed, float lifetime) {
    if (!shotTemplate) {
        return nullptr;
    }
    eng::GameObject* shot =
        world.instantiate(shotTemplate, muzzle.transform().position(), rotation);
    if (!shot) {
        return nullptr;
    }
    if (auto* script = shot->getComponent<BulletScript>()) {
        script->fireSource = shooter;
    }
    // Speed uses the fixed step, not the frame time, so it doesn't vary with frame rate: 5000 with
    // a step of 0.02 s gives 100 units a second. A template without a body still yields a shot,
    // which expires like the others.
    if (auto* body = shot->getComponent<eng::RigidBody>()) {
        const float speed = fireSpeed * world.time().fixedDeltaTime;
        body->setVelocity(shot->transform().forward() * speed);
    }
    world.destroy(shot, lifetime);
    return shot;
}
