#pragma once

#include "platform/Component.h"

// The straight bullet: flies along its own forward at `kSpeed` units a second of game time (it
// stands still while paused) and is removed after `kLifetime` seconds of real time (which runs
// on while paused). It does no damage; the muzzle puff of the player's guns is one.
class Bullet : public eng::Component {
public:
    static constexpr float kSpeed = 0.8f;
    static constexpr double kLifetime = 2.0;

    float startTime = 0.0f; // real seconds since the run began, at the first frame

    void start() override;
    void update() override;

private:
    bool removing_ = false;
};
