/*
 * Drives an enemy by its distance to the player, decided afresh each frame: beyond lookAtRange it
 * patrols, inside it stops and turns to the player, and within attackRange it also shoots. Patrol
 * and facing exclude each other, so the agent is not steering while the code sets the rotation.
 * Shots are paced by game time through nextAttack, whatever the frame rate.
 */
#include "combat/EnemyAI.h"

#include "combat/LaunchShot.h"
#include "combat/NavMeshMovement.h"
#include "core/SharedState.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/Animation.h"
#include "platform/nav/NavMeshAgent.h"

void EnemyAI::start() {
    isAlive = true;
    if (const eng::Animation* animation = animation_.get(gameObject())) {
        // An enemy without the clip keeps its scene value rather than firing every frame.
        if (const float length = animation->length("shoot"); length > 0.0f) {
            attackRate = length;
        }
    }
}

void EnemyAI::update() {
    // Looked up before the alive test, so target stays current even for a dead enemy, which does
    // nothing else here.
    target = world().findWithTag("Player");
    const eng::GameObject* player = target.get();
    if (!isAlive || !player) {
        return;
    }
    const float d = eng::distance(transform().position(), player->transform().position());
    if (d > lookAtRange) {
        setPatrolling(true);
        crossFade("walk");
        return;
    }
    setPatrolling(false);
    facePlayer(*player);
    crossFade("idle");
    // This test is reached only within lookAtRange, so an attackRange larger than that has no
    // extra effect.
    if (d <= attackRange && !HealthManagerShared::playerDead) {
        attack(*player);
    }
}

void EnemyAI::setPatrolling(bool on) {
    ::setPatrolling(patrol_.get(gameObject()), agent_.get(gameObject()), on);
}

void EnemyAI::facePlayer(const eng::GameObject& player) {
    const eng::Vec3 along = player.transform().position() - transform().position();
    // Standing on the player's own position there is no direction to face; keep the heading.
    if (glm::dot(along, along) <= 0.0f) {
        return;
    }
    eng::Transform& self = transform();
    self.setRotation(
        eng::slerp(self.rotation(), eng::lookRotation(along), kTurnFactor * time().deltaTime));
}

void EnemyAI::attack(const eng::GameObject& player) {
    // update() has already turned the enemy this frame, so it turns twice as often while
    // attacking.
    facePlayer(player);
    if (eng::Animation* animation = animation_.get(gameObject())) {
        animation->play("shoot");
    }
    // With an attackRate of 1.2, a shot at time 10 sets nextAttack to 11.2, and the next leaves on
    // the first attacking frame later than that. The clip above is played on the waiting frames
    // too.
    if (!(nextAttack < time().time)) {
        return;
    }
    nextAttack = time().time + attackRate;
    const eng::GameObject* muzzle = bulletSpawn.get();
    ENG_ASSERT(muzzle && bulletPrefab,
               "EnemyAI on \"" + gameObject().name() + "\" needs its bulletPrefab and bulletSpawn");
    if (muzzle) {
        launchShot(world(), bulletPrefab, *muzzle, &gameObject(), FireSpeed, kShotLifetime);
    }
}

void EnemyAI::crossFade(const char* clip) {
    if (eng::Animation* animation = animation_.get(gameObject())) {
        animation->crossFade(clip);
    }
}

void EnemyAI::inspect(eng::Inspector& out) const {
    const eng::GameObject* shown = target.get();
    out.field("target", shown ? std::string_view(shown->name()) : std::string_view());
    out.field("lookAtRange", static_cast<double>(lookAtRange));
    out.field("attackRange", static_cast<double>(attackRange));
    out.field("attackRate", attackRate);
    out.field("nextAttack", nextAttack);
    out.field("FireSpeed", static_cast<double>(FireSpeed));
    out.field("isAlive", isAlive);
}
