#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SiblingRef.h"
#include "platform/World.h"

#include <vector>

class AimAssist;
namespace eng {
class Animator;
}

// The weapon of one player form. The robot kind aims for `kAimSeconds` (the joystick off, the
// bools "shoot" and "inAction" on), fires its volley and re-arms once its animation is back in
// "Movement"; the vehicle kind fires at once and re-arms `kRearmSeconds` later. A volley is one
// shot from each muzzle of `bulletSpawnPoints`, at forward × `FireSpeed` × the fixed step, each
// naming this form as its shooter and removed after `kShotSeconds` unless it hit something.
// Running into an intact enemy car wrecks it. An `AimAssist` beside it bends the shots.
//
//   start()      clears `isShooting` and `isHit`, takes the form's animator and sound player.
//   update()     every frame: the key S; the robot kind's re-arm and the end of its hit reaction.
//   onContact()  an intact enemy car met by the form's body or character controller.
class RobotPlay : public eng::Component {
public:
    enum class FormKind { robot = 0, vehicle = 1 };
    static constexpr float kAimSeconds = 0.4f;
    static constexpr float kRearmSeconds = 0.1f;
    static constexpr float kShotSeconds = 5.0f;

    eng::Template bulletPrefab;
    eng::ObjectRef joyStick;
    std::vector<eng::ObjectRef> bulletSpawnPoints;
    eng::Ref<eng::Animator> playerAnim;
    bool isShooting = false;
    bool checkLocoState = false;
    int FireSpeed = 5000;
    FormKind playerForm = FormKind::robot;
    bool isHit = false;
    eng::Template muzzleFlash; // optional: shown at each muzzle as a volley leaves

    void start() override;
    void update() override;
    void onContact(const eng::Contact& contact) override;
    void inspect(eng::Inspector& out) const override;

    void FireAction();
    void DoFire();
    void ShootRate();
    void OnHitEnd();

private:
    void setJoystickActive(bool on);
    void setAimBools(bool on);
    // The first layer is settled in "Movement", not fading into or out of it.
    bool inMovement() const;

    eng::SiblingRef<AimAssist> aimAssist_; // optional: bends the shots onto its target
};
