#pragma once

#include "platform/World.h"

// Makes one shot from a shot template at a muzzle's world position and rotation, names its
// shooter (`fireSource` of its `BulletScript`), sends it along the muzzle's forward at
// `fireSpeed` × the fixed physics step and schedules its removal after `lifetime` seconds.
// The player's forms and the enemy robots fire through it. Returns the shot, or nullptr when
// the template makes nothing.
eng::GameObject* launchShot(eng::World& world, const eng::Template& shotTemplate,
                            const eng::GameObject& muzzle, eng::GameObject* shooter,
                            float fireSpeed, float lifetime = 5.0f);
// The same from the muzzle's position along another rotation (a shot bent onto a target).
eng::GameObject* launchShot(eng::World& world, const eng::Template& shotTemplate,
                            const eng::GameObject& muzzle, eng::Quat rotation,
                            eng::GameObject* shooter, float fireSpeed, float lifetime);
