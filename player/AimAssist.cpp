/*
 * Chooses the enemy to help with and applies that choice in three places: the reticle's point,
 * each shot's rotation and the robot's turn. aimPoint, shotRotation and update each call
 * findTarget afresh, so all three follow the same rules. Reach, origin and direction come from the
 * sibling RobotPlay, with the form's own transform standing in when there are no muzzles.
 * aimTarget_ only records the last pick for inspect; no decision here reads it.
 */
#include "player/AimAssist.h"

#include "level/HealthManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "player/RobotPlay.h"

#include <cmath>

namespace {

// Climbs the parents, so a hit on a child's collider counts for the whole object; a null object is
// part of nothing.
bool isPartOf(const eng::GameObject* object, const eng::GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view kShotTag = "Bullet";

// The first solid thing along a ray. Shots in flight are passed over, however many fly along
// it: a volley must not hide its own target, nor the reticle jump onto the shot ahead of the
// muzzle.
std::optional<eng::RaycastHit> firstSolid(eng::PhysicsWorld& physics, eng::Vec3 from,
                                          eng::Vec3 direction, float reach) {
    return physics.raycast(from, direction, reach, eng::QueryTriggers::Ignore, nullptr, kShotTag);
}

float degreesBetween(eng::Vec3 a, eng::Vec3 b) {
    const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp keeps an enemy dead ahead from failing the cone test that way. Neither vector may have
    // zero length.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

} // namespace

bool AimAssist::isLivingEnemy(const eng::GameObject& object) {
    if (!object.compareTag("EnemyRobot") || !object.activeInHierarchy()) {
        return false;
    }
    const HealthManager* health = object.getComponent<HealthManager>();
    // An enemy without a HealthManager counts as living.
    return !health || (!health->characterDead && health->currentHealth > 0.0f);
}

const RobotPlay* AimAssist::weapon() const {
    return weapon_.get(gameObject());
}

float AimAssist::range() const {
    const RobotPlay* gun = weapon();
    const float fireSpeed = gun ? static_cast<float>(gun->FireSpeed) : 0.0f;
    // FireSpeed times the fixed step is the speed per second: 1000 at a 0.02 s step gives 20 units
    // for each second of flight. Without a weapon the range is 0 and findTarget finds nobody.
    return fireSpeed * time().fixedDeltaTime * RobotPlay::kShotSeconds;
}

eng::Vec3 AimAssist::aimOrigin() const {
    eng::Vec3 sum(0.0f);
    int count = 0;
    if (const RobotPlay* gun = weapon()) {
        for (const eng::ObjectRef& ref : gun->bulletSpawnPoints) {
            if (const eng::GameObject* muzzle = ref.get()) {
                sum += muzzle->transform().position();
                ++count;
            }
        }
    }
    // Only muzzles that still exist are averaged: two at x -0.4 and 0.4 give 0. With none left,
    // the form's own position serves.
    return count > 0 ? sum / static_cast<float>(count) : transform().position();
}

eng::Vec3 AimAssist::aimDirection() const {
    if (const RobotPlay* gun = weapon(); gun && !gun->bulletSpawnPoints.empty()) {
        if (const eng::GameObject* muzzle = gun->bulletSpawnPoints.front().get()) {
            return muzzle->transform().forward();
        }
    }
    return transform().forward();
}

eng::Vec3 AimAssist::targetPoint(const eng::GameObject& enemy) const {
    return enemy.transform().position() + eng::Vec3(0.0f, aimHeight, 0.0f);
}

bool AimAssist::inPlainSight(eng::Vec3 from, const eng::GameObject& enemy) const {
    const eng::Vec3 toEnemy = targetPoint(enemy) - from;
    const float reach = glm::length(toEnemy);
    if (reach < 1e-3f) {
        return true;
    }
    const auto hit = firstSolid(eng::PhysicsWorld::of(world()), from, toEnemy / reach, reach);
    // The ray ends at the target point, so things behind the enemy cannot block it. Meeting
    // nothing at all counts as not seen.
    return hit && isPartOf(hit->object, enemy);
}

eng::GameObject* AimAssist::findTarget() const {
    if (!assistOn) {
        return nullptr;
    }
    const eng::Vec3 from = aimOrigin();
    const eng::Vec3 aim = aimDirection();
    const float reach = range();
    eng::GameObject* best = nullptr;
    float bestAngle = coneDegrees;
    for (eng::GameObject* enemy : world().findObjectsWithTag("EnemyRobot")) {
        if (!isLivingEnemy(*enemy)) {
            continue;
        }
        const eng::Vec3 toEnemy = targetPoint(*enemy) - from;
        const float distance = glm::length(toEnemy);
        if (distance < 1e-3f || distance > reach) {
            continue;
        }
        const float off = degreesBetween(aim, toEnemy);
        // bestAngle starts at the cone's edge and shrinks with each pick: in a 12 degree cone an
        // enemy at 9 leaves no chance for a later one at 10. On equal angles the later one wins.
        // The angle is tested first, which spares the ray for enemies that cannot win.
        if (off <= bestAngle && inPlainSight(from, *enemy)) {
            best = enemy;
            bestAngle = off;
        }
    }
    return best;
}

AimAssist::AimPoint AimAssist::aimPoint() const {
    if (const eng::GameObject* target = findTarget()) {
        return {targetPoint(*target), true};
    }
    const eng::Vec3 from = aimOrigin();
    const eng::Vec3 aim = glm::normalize(aimDirection());
    const float reach = std::min(range(), reticleReach);
    // The reticle's line: while the player stands and aims the same way, the same cast.
    const auto hit = eng::PhysicsWorld::of(world()).raycast(
        reticleLine_, from, aim, reach, eng::QueryTriggers::Ignore, nullptr, kShotTag);
    // With a range of 250 and a reticleReach of 100, a clear line puts the point 100 units out; a
    // wall at 30 puts it at 30.
    return {from + aim * (hit ? hit->distance : reach), false};
}

eng::Quat AimAssist::shotRotation(const eng::GameObject& muzzle) {
    eng::GameObject* target = findTarget();
    aimTarget_ = target;
    if (!target) {
        return muzzle.transform().rotation();
    }
    // The target is chosen from the middle of the muzzles, but the bend is measured from this one,
    // so shots from spaced muzzles meet at the same point.
    const eng::Vec3 toTarget = targetPoint(*target) - muzzle.transform().position();
    if (glm::length(toTarget) < 1e-3f) {
        return muzzle.transform().rotation();
    }
    return eng::lookRotation(glm::normalize(toTarget));
}

bool AimAssist::fireHeld() const {
    if (world().input().getKey(eng::Key::S)) {
        return true;
    }
    const eng::Button* button = fireButton.get();
    return button && button->held();
}

void AimAssist::update() {
    eng::GameObject* target = findTarget();
    aimTarget_ = target;
    const RobotPlay* gun = weapon();
    if (!target || !gun || gun->playerForm != RobotPlay::FormKind::robot) {
        return;
    }
    const bool aiming = gun->isShooting && !gun->checkLocoState;
    if (!aiming && !fireHeld()) {
        return;
    }
    eng::Vec3 toTarget = target->transform().position() - transform().position();
    // Dropping the height difference keeps the robot upright; it turns about the vertical only.
    toTarget.y = 0.0f;
    if (glm::length(toTarget) < 1e-3f) {
        return;
    }
    const eng::Quat facing = eng::lookRotation(glm::normalize(toTarget));
    // The step is limited per frame: 360 degrees a second at 1/60 s is 6 degrees, so a target 30
    // degrees off takes five frames.
    transform().setRotation(
        eng::rotateTowards(transform().rotation(), facing, turnRate * time().deltaTime));
}

void AimAssist::inspect(eng::Inspector& out) const {
    out.field("assistOn", assistOn);
    out.field("coneDegrees", static_cast<double>(coneDegrees));
    out.field("range", static_cast<double>(range()));
    const eng::GameObject* target = aimTarget_.get();
    out.field("aimTarget", target ? std::string_view(target->name()) : std::string_view());
}
