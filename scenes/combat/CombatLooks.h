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

// Sparks where a shot hits; they remove themselves once faded.
eng::Template hitSparks();
// A short flash and a puff drifting off the muzzle (the straight `Bullet`).
eng::Template muzzleFlash();
// The fire that a wrecked car carries until it is removed.
eng::Template carFire();
// The car's explosion: a burst and lingering smoke.
eng::Template carExplosion();

} // namespace combat_looks
