#include "scenes/combat/CombatLooks.h"

#include "combat/BulletScript.h"
#include "combat/HitEffect.h"
#include "level/DamageSmoke.h"
#include "level/HealthManager.h"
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
        auto* look = o->addComponent<HitEffect>();
        // Struck metal throws a shower of white-hot sparks with a blue edge.
        eng::GameObject* metal = effect(world, "robotSparks", eng::ParticlePreset::Sparks);
        eng::ParticleSettings& m = metal->getComponent<eng::ParticleEmitter>()->settings;
        m.burst = 12;
        m.spread = 6.5f;
        m.lifetime = 0.3f;
        m.startSize = 0.12f;
        m.startColor = {0.85f, 0.95f, 1.0f, 1.0f};
        m.endColor = {0.3f, 0.5f, 1.0f, 0.0f};
        // A car's panels flash orange and puff a little dark smoke.
        eng::GameObject* car = effect(world, "carSparks", eng::ParticlePreset::Sparks);
        eng::ParticleSettings& c = car->getComponent<eng::ParticleEmitter>()->settings;
        c.burst = 10;
        c.startSize = 0.2f;
        c.startColor = {1.0f, 0.7f, 0.25f, 1.0f};
        c.endColor = {0.8f, 0.2f, 0.05f, 0.0f};
        eng::GameObject* puff = effect(world, "carPuff", eng::ParticlePreset::Smoke);
        puff->setParent(car, false);
        eng::ParticleSettings& p = puff->getComponent<eng::ParticleEmitter>()->settings;
        p.rate = 0.0f;
        p.burst = 3;
        p.looping = false;
        p.lifetime = 0.9f;
        p.startSize = 0.3f;
        p.endSize = 1.1f;
        p.startColor = {0.12f, 0.12f, 0.12f, 0.6f};
        p.endColor = {0.2f, 0.2f, 0.2f, 0.0f};
        // Concrete and asphalt give a grey puff of grit.
        eng::GameObject* grit = effect(world, "groundDust", eng::ParticlePreset::Smoke);
        eng::ParticleSettings& g = grit->getComponent<eng::ParticleEmitter>()->settings;
        g.rate = 0.0f;
        g.burst = 5;
        g.looping = false;
        g.lifetime = 0.7f;
        g.velocity = {0.0f, 1.0f, 0.0f};
        g.spread = 1.2f;
        g.drag = 2.0f;
        g.startSize = 0.25f;
        g.endSize = 1.0f;
        g.startColor = {0.55f, 0.52f, 0.47f, 0.65f};
        g.endColor = {0.6f, 0.58f, 0.54f, 0.0f};
        for (eng::GameObject* part : {metal, car, grit}) {
            part->setParent(o, false);
            part->setActive(false);
        }
        look->robot = metal;
        look->car = car;
        look->ground = grit;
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
        // Named after the wreck's field, as a script finds it: a burning car shows its "Fire".
        eng::GameObject* o = effect(world, "Fire", eng::ParticlePreset::Fire);
        eng::ParticleSettings& f = o->getComponent<eng::ParticleEmitter>()->settings;
        // Flames over the whole body, not a torch at its middle.
        f.rate = 60.0f;
        f.maxParticles = 80;
        f.ringRadius = 0.7f;
        f.startSize = 1.5f;
        f.endSize = 0.4f;
        f.lifetime = 0.9f;
        f.startColor = {1.0f, 0.7f, 0.2f, 1.0f};
        eng::GameObject* smoke = effect(world, "carSmoke", eng::ParticlePreset::Smoke);
        smoke->setParent(o, false);
        smoke->transform().setLocalPosition({0.0f, 1.5f, 0.0f});
        eng::ParticleSettings& s = smoke->getComponent<eng::ParticleEmitter>()->settings;
        s.rate = 14.0f;
        s.startSize = 1.2f;
        s.endSize = 4.5f;
        s.startColor = {0.08f, 0.08f, 0.08f, 0.8f}; // burning oil and tyres: black
        s.endColor = {0.3f, 0.3f, 0.3f, 0.0f};
        return o;
    };
}

eng::Template carExplosion() {
    return [](eng::World& world) {
        eng::GameObject* o = effect(world, "Explosion", eng::ParticlePreset::Explosion);
        eng::GameObject* smoke = effect(world, "explosionSmoke", eng::ParticlePreset::Smoke);
        smoke->setParent(o, false);
        smoke->getComponent<eng::ParticleEmitter>()->settings.rate = 25.0f;
        // A flat ring of hot air racing out along the ground, gone in half a second.
        eng::GameObject* ring = effect(world, "shockRing", eng::ParticlePreset::Explosion);
        ring->setParent(o, false);
        ring->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
        eng::ParticleSettings& r = ring->getComponent<eng::ParticleEmitter>()->settings;
        r.burst = 40;
        r.maxParticles = 40;
        r.lifetime = 0.5f;
        r.lifetimeJitter = 0.0f;
        r.velocity = Vec3(0.0f);
        r.spread = 0.0f;
        r.drag = 2.0f;
        r.ringRadius = 1.0f;
        r.ringSpeed = 22.0f;
        r.startSize = 1.4f;
        r.endSize = 2.6f;
        r.startColor = {1.0f, 0.9f, 0.7f, 0.8f};
        r.endColor = {1.0f, 0.5f, 0.2f, 0.0f};
        // Dark pieces of the car thrown up and falling back.
        eng::GameObject* debris = effect(world, "debris", eng::ParticlePreset::Sparks);
        debris->setParent(o, false);
        debris->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
        eng::ParticleSettings& d = debris->getComponent<eng::ParticleEmitter>()->settings;
        d.burst = 24;
        d.maxParticles = 24;
        d.lifetime = 1.3f;
        d.lifetimeJitter = 0.2f;
        d.velocity = {0.0f, 7.0f, 0.0f};
        d.spread = 5.0f;
        d.startSize = 0.35f;
        d.endSize = 0.3f;
        d.startColor = {0.12f, 0.1f, 0.09f, 1.0f};
        d.endColor = {0.08f, 0.07f, 0.06f, 0.9f};
        d.additive = false;
        return o;
    };
}

void addDamageSmoke(eng::World& world, eng::GameObject& robot, float above,
                    eng::GameObject* switchedSmoke) {
    auto* damage = robot.addComponent<DamageSmoke>();
    eng::GameObject* smoke = switchedSmoke;
    if (!smoke) {
        smoke = effect(world, "damageSmoke", eng::ParticlePreset::Smoke);
        smoke->setParent(&robot, false);
        smoke->transform().setLocalPosition({0.0f, above, 0.0f});
        smoke->setActive(false);
    } else {
        damage->switchesSmoke = false;
        damage->smokeBelow = HealthManager::kSmokeBelow / 100.0f; // as the health shows it
        damage->fireBelow = damage->smokeBelow * 0.5f;
    }
    eng::GameObject* fire = effect(world, "damageFire", eng::ParticlePreset::Fire);
    fire->setParent(&robot, false);
    fire->transform().setLocalPosition({0.0f, above * 0.8f, 0.0f});
    eng::ParticleSettings& f = fire->getComponent<eng::ParticleEmitter>()->settings;
    f.rate = 20.0f;
    f.maxParticles = 24;
    f.startSize = 0.6f;
    fire->setActive(false);
    damage->smoke = smoke;
    damage->fire = fire;
}

} // namespace combat_looks
