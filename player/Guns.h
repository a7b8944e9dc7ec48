#pragma once

#include "platform/Math.h"

// The player robot's guns, by the gun screen's "TankSelected" (0 to 4; guns 4 and 5 are
// bought). Each is better than the one before it: faster shots, more damage to an enemy robot,
// more muzzles, and a bigger, brighter shot.
struct Gun {
    int FireSpeed;     // shot speed factor: units a second = FireSpeed × the 0.02 s fixed step
    float enemyDamage; // damage per shot to an enemy robot (enemies start with 100 health)
    int muzzles;       // shots per volley, side by side
    eng::Vec4 shotColor;
    float shotRadius;
};

inline constexpr int kGunCount = 5;

// The gun for a stored "TankSelected"; a value outside 0 to 4 (a damaged store) gives the
// first gun, with one log line.
const Gun& gunFor(int tankSelected);
