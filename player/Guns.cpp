/*
 * Keeps the gun table and looks up a stored selection in it, so callers get a valid gun for every
 * number.
 */
#include "player/Guns.h"

#include "platform/Log.h"

#include <string>

namespace {

// Raising kGunCount without adding a row would leave a gun with zero speed, damage and muzzles.
constexpr Gun kGuns[kGunCount] = {
    {4000, 10.0f, 1, {1.0f, 0.9f, 0.3f, 1.0f}, 0.12f},
    {5000, 14.0f, 1, {1.0f, 0.6f, 0.15f, 1.0f}, 0.14f},
    {5000, 17.0f, 2, {0.3f, 0.9f, 1.0f, 1.0f}, 0.15f},
    {6000, 22.0f, 2, {0.4f, 1.0f, 0.4f, 1.0f}, 0.17f},
    {7000, 26.0f, 3, {0.85f, 0.45f, 1.0f, 1.0f}, 0.2f},
};

} // namespace

const Gun& gunFor(int tankSelected) {
    if (tankSelected < 0 || tankSelected >= kGunCount) {
        eng::logWarning("TankSelected " + std::to_string(tankSelected) +
                        " is not a gun (0 to 4); the robot carries the first gun");
        return kGuns[0];
    }
    return kGuns[tankSelected];
}
