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

// The glowing trail behind a shot: a few soft discs a frame along the way it flew, brightest
// and widest at the head, gone a twelfth of a second later (some 7 units behind a shot at 80
// a second). A slug alone is a few pixels at 20 units; the trail's head is some 15.
eng::ParticleSettings tracer(Vec4 color) {
    eng::ParticleSettings s = eng::particleSettings(eng::ParticlePreset::Sparks);
    s.burst = 0;
    s.looping = true;
    s.rate = 250.0f;
    s.lifetime = 0.085f;
    s.lifetimeJitter = 0.0f;
    s.velocity = Vec3(0.0f);
    s.spread = 0.0f;
    s.gravity = Vec3(0.0f);
    s.startSize = 0.5f; // one size for every gun: wider trails fill the screen near the muzzle
    s.endSize = 0.08f;
    const Vec3 hot = glm::mix(Vec3(color), Vec3(1.0f), 0.45f);
    s.startColor = Vec4(hot, 1.0f);
    s.endColor = Vec4(Vec3(color), 0.0f);
    s.maxParticles = 32;
    s.alongPath = true;
    return s;
}

// A glowing slug stretched along its flight with its tracer, on a body that neither falls
// nor turns.
eng::Template shot(Vec4 color, float radius, float playerDamage, float enemyDamage) {
    const eng::MeshPtr mesh =
        eng::share(eng::boxMesh({radius * 1.4f, radius * 1.4f, radius * 6.0f}));
    // Twice as bright as its colour, so the sun's shading leaves it glowing on every side.
    const Vec4 glow{Vec3(color) * 2.0f, color.a};
    const eng::ParticleSettings trail = tracer(color);
    return [=](eng::World& world) {
        eng::GameObject* o = world.createObject("Shot");
        o->setTag("Bullet");
        o->addComponent<eng::MeshRenderer>(mesh, glow)->castShadows = false;
        o->addComponent<eng::ParticleEmitter>()->settings = trail;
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
        // A white-hot flash over the sparks, gone in a tenth of a second.
        eng::GameObject* core = effect(world, "muzzleFlashCore", eng::ParticlePreset::Sparks);
        core->setParent(o, false);
        eng::ParticleSettings& c = core->getComponent<eng::ParticleEmitter>()->settings;
        c.burst = 3;
        c.lifetime = 0.08f;
        c.lifetimeJitter = 0.0f;
        c.velocity = {0.0f, 0.0f, 2.0f};
        c.spread = 0.3f;
        c.gravity = Vec3(0.0f);
        c.startSize = 1.1f;
        c.endSize = 0.4f;
        c.startColor = {1.0f, 0.95f, 0.75f, 0.9f};
        c.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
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
