#include "scenes/combat/CombatLooks.h"

#include "combat/BulletScript.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/sound/SoundPlayer.h"
#include "player/Bullet.h"
#include "player/Guns.h"

namespace combat_looks {
namespace {

using eng::Vec3;
using eng::Vec4;

// Damage of a shot to a player form before the level's rule (levels 6 to 15 replace it).
constexpr float kShotPlayerDamage = 5.0f;
constexpr float kVehicleShotEnemyDamage = 12.0f;
constexpr float kEnemyShotEnemyDamage = 10.0f;

// A glowing slug stretched along its flight, on a body that neither falls nor turns.
eng::Template shot(Vec4 color, float radius, float playerDamage, float enemyDamage) {
    const eng::MeshPtr mesh =
        eng::share(eng::boxMesh({radius * 1.4f, radius * 1.4f, radius * 6.0f}));
    return [=](eng::World& world) {
        eng::GameObject* o = world.createObject("Shot");
        o->setTag("Bullet");
        o->addComponent<eng::MeshRenderer>(mesh, color)->castShadows = false;
        o->addComponent<eng::SphereCollider>()->setRadius(radius);
        auto* body = o->addComponent<eng::RigidBody>();
        body->setMass(0.05f);
        body->setUseGravity(false);
        body->setFreezeRotation(true);
        o->addComponent<eng::SoundPlayer>();
        auto* script = o->addComponent<BulletScript>();
        script->hitExplosionPrefab = hitSparks();
        script->palyerDamage = playerDamage;
        script->enemyDamage = enemyDamage;
        return o;
    };
}

eng::GameObject* effect(eng::World& world, const char* name, eng::ParticlePreset preset) {
    eng::GameObject* o = world.createObject(name);
    o->addComponent<eng::ParticleEmitter>(preset);
    return o;
}

} // namespace

eng::Template playerShot(const Gun& gun) {
    return shot(gun.shotColor, gun.shotRadius, kShotPlayerDamage, gun.enemyDamage);
}

eng::Template vehicleShot() {
    return shot({1.0f, 0.8f, 0.3f, 1.0f}, 0.15f, kShotPlayerDamage, kVehicleShotEnemyDamage);
}

eng::Template enemyShot() {
    return shot({1.0f, 0.2f, 0.15f, 1.0f}, 0.14f, kShotPlayerDamage, kEnemyShotEnemyDamage);
}

eng::Template hitSparks() {
    return [](eng::World& world) {
        eng::GameObject* o = effect(world, "hitSparks", eng::ParticlePreset::Sparks);
        o->getComponent<eng::ParticleEmitter>()->settings.destroyWhenDone = true;
        return o;
    };
}

eng::Template muzzleFlash() {
    return [](eng::World& world) {
        eng::GameObject* o = effect(world, "muzzleFlash", eng::ParticlePreset::Sparks);
        eng::ParticleSettings& s = o->getComponent<eng::ParticleEmitter>()->settings;
        s.burst = 8;
        s.lifetime = 0.12f;
        s.velocity = {0.0f, 0.0f, 6.0f};
        s.spread = 1.5f;
        s.gravity = Vec3(0.0f);
        s.startSize = 0.35f;
        // The puff drifts on along the barrel and is gone after its two seconds.
        o->addComponent<Bullet>();
        return o;
    };
}

eng::Template carFire() {
    return [](eng::World& world) {
        eng::GameObject* o = effect(world, "carFire", eng::ParticlePreset::Fire);
        o->getComponent<eng::ParticleEmitter>()->settings.rate = 45.0f;
        eng::GameObject* smoke = effect(world, "carSmoke", eng::ParticlePreset::Smoke);
        smoke->setParent(o, false);
        smoke->transform().setLocalPosition({0.0f, 1.5f, 0.0f});
        return o;
    };
}

eng::Template carExplosion() {
    return [](eng::World& world) {
        eng::GameObject* o = effect(world, "carExplosion", eng::ParticlePreset::Explosion);
        eng::GameObject* smoke = effect(world, "explosionSmoke", eng::ParticlePreset::Smoke);
        smoke->setParent(o, false);
        smoke->getComponent<eng::ParticleEmitter>()->settings.rate = 25.0f;
        return o;
    };
}

} // namespace combat_looks
