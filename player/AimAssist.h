#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SiblingRef.h"
#include "platform/physics/PhysicsWorld.h"

#include <optional>

class RobotPlay;
namespace eng {
class Button;
}

// Aim help for one shooting form, beside its weapon (`RobotPlay`). The target is the living
// enemy robot nearest to the form's aim: within `coneDegrees` of the line the volley leaves on,
// no further than a shot flies in its lifetime, and in plain sight (a ray from the muzzles to
// it meets that enemy first; flying shots and trigger zones do not block it).
//
// With `assistOn`, the robot kind turns at `turnRate` onto the target while its volley is being
// aimed or the fire control (the key S, the pad's X, the `fireButton`) is held, and every
// form's shots leave bent onto it; the vehicles do not turn, only their shots bend. Off, the
// form aims and fires exactly as without this component. The reticle reads `aimPoint` either
// way, so it always shows where the next volley goes.
//
//   update()  the robot kind's turn; finds the target every frame for the reticle.
class AimAssist : public eng::Component {
public:
    bool assistOn = true;
    float coneDegrees = 12.0f;
    float turnRate = 360.0f; // degrees a second
    float aimHeight = 1.2f;  // above an enemy's feet: its chest
    float reticleReach = 100.0f;
    eng::Ref<eng::Button> fireButton; // optional: its hold counts as the fire control held

    // Where the next volley goes and whether it goes there because the assist picked a target.
    struct AimPoint {
        eng::Vec3 point{0.0f};
        bool locked = false;
    };

    void update() override;
    void inspect(eng::Inspector& out) const override;

    // How far a shot of this weapon flies before its shooter removes it.
    float range() const;
    // The middle of the muzzles and the direction the volley leaves along.
    eng::Vec3 aimOrigin() const;
    eng::Vec3 aimDirection() const;
    // The target the assist would pick now (none while it is off).
    eng::GameObject* findTarget() const;
    AimPoint aimPoint() const;
    // The rotation a shot leaving `muzzle` now gets: bent onto the target, or the muzzle's own.
    eng::Quat shotRotation(const eng::GameObject& muzzle);

    static bool isLivingEnemy(const eng::GameObject& object);

private:
    bool fireHeld() const;
    eng::Vec3 targetPoint(const eng::GameObject& enemy) const;
    bool inPlainSight(eng::Vec3 from, const eng::GameObject& enemy) const;
    const RobotPlay* weapon() const;

    mutable eng::SiblingRef<RobotPlay> weapon_;
    eng::ObjectRef aimTarget_; // the last target found, for the dump
    mutable eng::PhysicsWorld::RepeatedRay reticleLine_;
};
