#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace eng {
class Image;
}
class HealthManager;

// A small health bar over an enemy robot's head, on the enemy beside its `HealthManager`. It
// shows while the enemy is alive and either damaged or within `kShowWithin` units of the shown
// player form (20 itself is within), and never behind the chase camera or while the enemy is
// hidden. `bar` is a user-interface element anchored at the canvas's bottom left, put where
// the picking camera sees the point `above` units over the enemy's feet; `fill` fills by
// health out of the enemy's `maxHealth`.
//   lateUpdate()  every frame, after the chase camera has moved.
//   onDisable()   hides the bar (an enemy switched off or removed leaves none behind).
class EnemyHealthBar : public eng::Component {
public:
    static constexpr float kShowWithin = 20.0f;

    eng::ObjectRef bar;
    eng::Ref<eng::Image> fill;
    float above = 2.9f;

    static bool showsFor(float distanceToPlayer, bool damaged, bool dead);

    void lateUpdate() override;
    void onDisable() override;
    void inspect(eng::Inspector& out) const override;

private:
    void show(bool shown);

    bool shown_ = false;
    float fill_ = 1.0f;
};
