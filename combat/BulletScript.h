#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>

// The shot component, on every shot template (tagged "Bullet") of the player's forms and of the
// enemies. A shot reacts to one hit only, found either by its probe (a ray of `kProbeLength`
// ahead, every frame) or by a physics contact, whichever comes first; then it shows its hit
// effect, hands out damage by the tags of the target and of its shooter, wrecks an enemy car
// and is removed in the same frame. A shot that hits nothing is removed by its shooter.
//
// Damage by tag, where S is the shooter's tag (none once the shooter is gone):
//   "Player" target, S not "Player"         `palyerDamage`; a probe hit also gives the robot
//                                           its hit reaction and sets the helicopter upright
//   "EnemyRobot" target, S not "EnemyRobot" `enemyDamage`
//   anything else                           no damage
// An intact "EnemyCar" is wrecked by shots of either side.
//
// What the hit did is told to "MainCamera" (no receiver required): "ShotLanded" when the
// player's shot took health off an enemy robot or wrecked an intact car, "PlayerHit" with the
// heading the shot flew on (degrees) when a shot damaged a player form. A hit that damaged
// nothing sounds `kImpactSound` where it struck. Each hit effect is told what it struck:
// "HitSurface" with the target's tag (no receiver required), so it can look the part.
//
//   start()      the level's rule for `palyerDamage`.
//   update()     every frame: "Hit Source: " and the shooter's name to the log; the probe.
//   onContact()  the contact hit.
class BulletScript : public eng::Component {
public:
    static constexpr float kProbeLength = 1.3f;
    static constexpr float kContactEffectSeconds = 3.0f;
    static constexpr const char* kImpactSound = "impact";

    eng::Template hitExplosionPrefab;
    eng::ObjectRef fireSource;
    bool fireHit = false;
    float palyerDamage = 5.0f;
    float enemyDamage = 10.0f;

    // The damage to a player form on a level: 6 on levels 6 to 10, 8 on 11 to 15, else the
    // template's own value.
    static float playerDamageOnLevel(int levelSelect, float templateValue);

    void start() override;
    void update() override;
    void onContact(const eng::Contact& contact) override;
    void inspect(eng::Inspector& out) const override;

private:
    enum class Found { byProbe, byContact };
    enum class Outcome { nothing, damagedPlayer, damagedEnemy };
    std::string shooterTag() const;
    void hitEffect(eng::Vec3 position, eng::Quat rotation, float removeAfter,
                   const eng::GameObject& target);
    Outcome applyDamage(eng::GameObject& target, Found how);
    // The car rule; true when it wrecked a car that was intact.
    bool wreckCar(eng::GameObject& target);
    void report(Outcome outcome, bool wreckedACar);

    std::string hitSourceLine_; // kept while its shooter and the shooter's name stay
    const eng::GameObject* lineSource_ = nullptr;
    eng::PhysicsWorld* physics_ = nullptr;
    eng::PhysicsWorld::LineProbe line_; // a shot flies straight: its probe keeps to one line
};
