/*
 * Carries a shot from flight to a single handled hit. The per-frame probe and the physics contact
 * are two entries to the same steps: claim the hit through fireHit, show the effect, apply damage,
 * wreck a car, report. Whichever entry runs first sets the flag before it sends any message, and
 * the other then returns early. The damage outcome and the car result meet in report(), which
 * picks one answer: a message to the camera or an impact sound. The shooter is held by a handle
 * and may be gone by the time the shot lands.
 */
#include "combat/BulletScript.h"

#include "combat/CarDestruction.h"
#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/anim/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/SoundPlayer.h"
#include "player/RobotPlay.h"

#include <cmath>

float BulletScript::playerDamageOnLevel(int levelSelect, float templateValue) {
    if (levelSelect >= 6 && levelSelect <= 10) {
        return 6.0f;
    }
    if (levelSelect >= 11 && levelSelect <= 15) {
        return 8.0f;
    }
    return templateValue;
}

void BulletScript::start() {
    // Replaces whatever was set before start() on levels 6 to 15; on other levels the value passes
    // through unchanged.
    palyerDamage = playerDamageOnLevel(LevelSelectionShared::LevelSelect, palyerDamage);
}

std::string BulletScript::shooterTag() const {
    // A shooter that has been removed has no tag: the shot then harms both sides.
    const eng::GameObject* source = fireSource.get();
    return source ? source->tag() : std::string();
}

void BulletScript::update() {
    // Every shot writes this line every frame: built again only when its shooter changes.
    constexpr std::string_view kLineStart = "Hit Source: ";
    const eng::GameObject* source = fireSource.get();
    const std::string_view name = source ? std::string_view(source->name()) : std::string_view();
    // The empty test must come first: substr() throws when its start lies past the end, and only a
    // built line is sure to hold the 12-character prefix. The name is compared as well as the
    // pointer, so a renamed shooter also rebuilds the line.
    if (hitSourceLine_.empty() || source != lineSource_ ||
        std::string_view(hitSourceLine_).substr(kLineStart.size()) != name) {
        hitSourceLine_.assign(kLineStart).append(name);
        lineSource_ = source;
    }
    eng::logInfo(hitSourceLine_);
    if (fireHit) {
        return;
    }
    if (!physics_) {
        physics_ = &eng::PhysicsWorld::of(world()); // the world's for as long as the shot
    }
    const auto hit = physics_->probe(line_, transform().position(), transform().forward(),
                                     kProbeLength, &gameObject());
    // A hit without an object does not claim the shot, so it probes again next frame.
    if (!hit || !hit->object) {
        return;
    }
    eng::GameObject& target = *hit->object;
    fireHit = true;
    // A probe hit shows two effects: this one at the target's own position, with no timed removal,
    // and one at the point struck that lasts 3 s. A contact shows only the second.
    hitEffect(target.transform().position(), target.transform().rotation(), 0.0f, target);
    hitEffect(hit->point, eng::kIdentity, kContactEffectSeconds, target);
    const Outcome outcome = applyDamage(target, Found::byProbe);
    report(outcome, wreckCar(target));
    world().destroy(&gameObject());
}

void BulletScript::onContact(const eng::Contact& contact) {
    eng::GameObject* target = contact.other.get();
    if (fireHit || !target) {
        return;
    }
    fireHit = true;
    hitEffect(contact.point, eng::kIdentity, kContactEffectSeconds, *target);
    const Outcome outcome = applyDamage(*target, Found::byContact);
    // wreckCar() and report() still read this shot's transform, shooter and sound player after
    // this call, so destroy() has to leave the object usable until the callback returns.
    world().destroy(&gameObject());
    report(outcome, wreckCar(*target));
}

bool BulletScript::wreckCar(eng::GameObject& target) {
    const auto* car =
        target.compareTag("EnemyCar") ? target.getComponent<CarDestruction>() : nullptr;
    // Read before wreck(), which sets isDestroyed. A second shot at a burning car therefore
    // returns false and is not reported as a car wrecked.
    const bool intact = car && !car->isDestroyed;
    CarDestruction::wreck(target, gameObject());
    return intact;
}

void BulletScript::report(Outcome outcome, bool wreckedACar) {
    const bool playersShot = shooterTag() == "Player";
    eng::GameObject* view = world().find("MainCamera");
    // A player's shot whose shooter is already gone has an empty tag, so it fails this test and
    // ends at the impact sound, as does an enemy's shot that wrecks a car. Without a MainCamera,
    // all hits end there.
    if (view && playersShot && (outcome == Outcome::damagedEnemy || wreckedACar)) {
        world().sendMessage(*view, "ShotLanded", {}, eng::SendOptions::DontRequireReceiver);
        return;
    }
    if (view && outcome == Outcome::damagedPlayer) {
        const eng::Vec3 flight = transform().forward();
        // With x first, the angle is measured from +z towards +x: a flight along +z gives 0, along
        // +x gives 90, along -x gives -90. The vertical part is ignored.
        const float heading = glm::degrees(std::atan2(flight.x, flight.z));
        world().sendMessage(*view, "PlayerHit", heading, eng::SendOptions::DontRequireReceiver);
        return;
    }
    if (auto* sound = gameObject().getComponent<eng::SoundPlayer>()) {
        sound->playOnce(kImpactSound); // a one-shot outlives the shot's removal
    }
}

void BulletScript::hitEffect(eng::Vec3 position, eng::Quat rotation, float removeAfter,
                             const eng::GameObject& target) {
    if (!hitExplosionPrefab) {
        return;
    }
    eng::GameObject* effect = world().instantiate(hitExplosionPrefab, position, rotation);
    if (!effect) {
        return;
    }
    world().sendMessage(*effect, "HitSurface", target.tag(), eng::SendOptions::DontRequireReceiver);
    // Zero means that no removal is scheduled here.
    if (removeAfter > 0.0f) {
        world().destroy(effect, removeAfter);
    }
}

BulletScript::Outcome BulletScript::applyDamage(eng::GameObject& target, Found how) {
    const std::string source = shooterTag();
    const bool probe = how == Found::byProbe;
    if (target.compareTag("Player") && source != "Player") {
        if (probe) {
            eng::logInfo("Hitting Itself");
        }
        world().sendMessage(target, "ApplyDamage", palyerDamage);
        // Contact hits stop after the damage; the robot's hit reaction and the helicopter's reset
        // below belong to probe hits.
        if (!probe) {
            return Outcome::damagedPlayer;
        }
        if (target.name() == "PlayerRobot") {
            if (auto* animator = target.getComponent<eng::Animator>()) {
                animator->setBool("isHit", true);
            }
            if (auto* weapon = target.getComponent<RobotPlay>()) {
                weapon->isHit = true;
            }
        } else if (target.name() == "RobotHeli") {
            if (auto* health = target.getComponent<HealthManager>()) {
                health->VehicleReset();
            }
        }
        return Outcome::damagedPlayer;
    }
    if (target.compareTag("EnemyRobot") && source != "EnemyRobot") {
        // An enemy whose health is already gone takes nothing more: no hit to tell of.
        const HealthManager* health = target.getComponent<HealthManager>();
        const float before = health ? health->currentHealth : 0.0f;
        world().sendMessage(target, "ApplyDamage", enemyDamage);
        // The outcome comes from comparing health across the message, so it depends on the
        // receiver having run before sendMessage() returns. Health going from 30 to 20 counts as
        // damage; staying at 0 does not. A target without a HealthManager counts as damaged, since
        // there is nothing to compare.
        return !health || health->currentHealth < before ? Outcome::damagedEnemy : Outcome::nothing;
    }
    return Outcome::nothing;
}

void BulletScript::inspect(eng::Inspector& out) const {
    const eng::GameObject* source = fireSource.get();
    out.field("fireSource", source ? std::string_view(source->name()) : std::string_view());
    out.field("fireHit", fireHit);
    out.field("palyerDamage", static_cast<double>(palyerDamage));
    out.field("enemyDamage", static_cast<double>(enemyDamage));
}
