#pragma once

#include "platform/World.h"

struct Gun;

// The templates of the level's shots and effects, all tagged and built from primitives.
namespace combat_looks {

// The player robot's shot of a gun: its look and its damage to enemy robots.
eng::Template playerShot(const Gun& gun);
// The vehicle forms' shot.
eng::Template vehicleShot();
// The enemies' shot (red), for the enemy robots' behaviour to fire with `fireSource` set.
eng::Template enemyShot();

// Sparks where a shot hits, with a look of what it struck (a robot, a car, a wall or the road;
// `HitEffect`); they remove themselves once faded.
eng::Template hitSparks();
// A short flash and a puff drifting off the muzzle (the straight `Bullet`).
eng::Template muzzleFlash();
// The fire that a wrecked car carries until it is removed ("Fire", black smoke above it).
eng::Template carFire();
// The car's explosion ("Explosion"): a burst, a shock ring along the ground, debris thrown up
// and lingering smoke.
eng::Template carExplosion();

// Smoke and fire on a robot that grow as its health drops (`DamageSmoke`), `above` its feet:
// "damageFire", and "damageSmoke" unless the robot's health already switches a smoke of its
// own (`switchedSmoke`, the player's forms), which then grows instead.
void addDamageSmoke(eng::World& world, eng::GameObject& robot, float above,
                    eng::GameObject* switchedSmoke = nullptr);

} // namespace combat_looks
