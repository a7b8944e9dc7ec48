#pragma once

#include "platform/Component.h"
#include "platform/Task.h"
#include "platform/World.h"

// The wreck of an enemy car (tag "EnemyCar", with a physical body). `Destroy` stops the car's
// patrol, pushes it along the hitter's forward, sets it on fire and starts `ExplosionDelay`:
// 3 s of game time later it explodes, shows its charred wreck and is removed 5 s after that.
// A car answers "ApplyDamage" (a ram of the player's vehicle kind) by being wrecked, pushed
// along the rammer's forward; wrecking a car is not a level target.
//
//   awake()    registers the "ApplyDamage" receiver.
//   start()    `isDestroyed` := false.
class CarDestruction : public eng::Component {
public:
    static constexpr float kPush = 1000.0f; // a force over one physics step
    static constexpr float kExplosionAfter = 3.0f;
    static constexpr float kRemovalAfter = 5.0f;

    eng::Template Explosion;
    eng::Template Fire;
    bool isDestroyed = false;

    // A second call does nothing.
    void Destroy(eng::GameObject& hittingObject);
    // Wrecks `target` when it is an enemy car: what a shot or a ram does to one.
    static void wreck(eng::GameObject& target, eng::GameObject& hittingObject);

    void awake() override;
    void start() override;
    void inspect(eng::Inspector& out) const override;

private:
    eng::Task ExplosionDelay();
    void attachEffect(const eng::Template& effect);
    void charWreck();
};
