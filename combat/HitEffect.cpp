/*
 * Picks which hidden part of a hit effect to show and removes the whole object when its particles
 * are done. awake() gathers the emitters and registers the receiver, show() activates one part,
 * and update() polls faded() each frame.
 */
#include "combat/HitEffect.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/ParticleEmitter.h"

void HitEffect::awake() {
    // Its parts are all built by now, shown or not: listed once, not searched every frame.
    for (eng::ParticleEmitter* e :
         gameObject().getComponentsInChildren<eng::ParticleEmitter>(true)) {
        emitters_.push_back(e);
    }
    // A message that carries no string still counts as a hit and shows the ground part.
    receive("HitSurface", [this](const eng::MessageArg& tag) {
        const auto* name = std::get_if<std::string>(&tag.value);
        show(name ? *name : std::string());
    });
}

void HitEffect::show(const std::string& tag) {
    if (shown_) {
        return; // one surface for one hit
    }
    eng::GameObject* part = tag == "Player" || tag == "EnemyRobot" ? robot.get()
                            : tag == "EnemyCar"                    ? car.get()
                                                                   : ground.get();
    if (part) {
        part->setActive(true);
        shown_ = part;
    }
}

// Emitters of parts left hidden are skipped, so they can't hold up removal. With no emitter at all
// this is true at once and the first update removes the object.
bool HitEffect::faded() const {
    for (const eng::Ref<eng::ParticleEmitter>& ref : emitters_) {
        const eng::ParticleEmitter* e = ref.get();
        if (e && e->gameObject().activeInHierarchy() && e->isAlive()) {
            return false;
        }
    }
    return true;
}

void HitEffect::update() {
    if (faded()) {
        world().destroy(&gameObject());
    }
}
