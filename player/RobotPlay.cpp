/*
 * Runs the firing cycle of one player form, with `isShooting` as the lock that stops a second
 * volley from starting. FireAction() takes the lock and leads to DoFire(), at once for a vehicle
 * and after a delay for a robot. The lock is released by the delayed ShootRate() for a vehicle,
 * and by update() watching the animator for a robot. Contacts are handled apart from this cycle
 * and pass straight to CarDestruction.
 */
#include "player/RobotPlay.h"

#include "combat/CarDestruction.h"
#include "combat/LaunchShot.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/Animator.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Joystick.h"
#include "player/AimAssist.h"

void RobotPlay::start() {
    isShooting = false;
    isHit = false;
    playerAnim = gameObject().getComponent<eng::Animator>();
}

void RobotPlay::update() {
    if (world().input().getKeyDown(eng::Key::S)) {
        FireAction();
    }
    // A vehicle re-arms through ShootRate(), so the animator checks below are for the robot kind.
    if (playerForm == FormKind::vehicle) {
        return;
    }
    // All three conditions matter: a volley was started, DoFire() has run, and the animation has
    // come back. The joystick turned off in FireAction() is given back here.
    if (isShooting && checkLocoState && inMovement()) {
        eng::logInfo("Locomotion");
        isShooting = false;
        checkLocoState = false;
        setJoystickActive(true);
    }
    if (isHit && inMovement()) {
        isHit = false;
        if (playerAnim) {
            playerAnim->setBool("isHit", false);
        }
    }
}

bool RobotPlay::inMovement() const {
    // While a cross-fade runs the animator still names the state it leaves, so the state just
    // entered by "shoot" or "isHit" would read as "Movement" for a few frames.
    eng::Animator* anim = playerAnim.get();
    return anim && anim->currentStateName(0) == "Movement" && !anim->isInTransition(0);
}

void RobotPlay::FireAction() {
    // A shot is refused while one is in progress, while the form is hidden, or during a hit
    // reaction. Refused presses are dropped, not queued.
    if (isShooting || !gameObject().activeInHierarchy() || isHit) {
        return;
    }
    isShooting = true;
    if (playerForm == FormKind::vehicle) {
        DoFire();
        return;
    }
    setJoystickActive(false);
    setAimBools(true);
    // `isShooting` is already true during this wait, so pressing again does not schedule a second
    // volley.
    invoke("DoFire", kAimSeconds, [this] { DoFire(); });
}

void RobotPlay::DoFire() {
    // An empty muzzle reference is skipped and the others still fire; with no muzzles at all, the
    // sound and the re-arm below still happen.
    for (const eng::ObjectRef& muzzleRef : bulletSpawnPoints) {
        eng::GameObject* muzzle = muzzleRef.get();
        if (!muzzle) {
            continue;
        }
        // Without aim assist the shot leaves along the muzzle, as it always did.
        AimAssist* assist = aimAssist_.get(gameObject());
        // The aim is worked out per muzzle, so shots from muzzles set apart can each have their
        // own rotation.
        const eng::Quat rotation =
            assist ? assist->shotRotation(*muzzle) : muzzle->transform().rotation();
        launchShot(world(), bulletPrefab, *muzzle, rotation, &gameObject(), FireSpeed,
                   kShotSeconds);
        if (muzzleFlash) {
            world().instantiate(muzzleFlash, muzzle->transform().position(), rotation);
        }
    }
    if (auto* sound = gameObject().getComponent<eng::SoundPlayer>()) {
        sound->playOnce("shot");
    }
    if (playerForm == FormKind::vehicle) {
        invoke("ShootRate", kRearmSeconds, [this] { ShootRate(); });
    } else {
        // Set here and not in FireAction(), because early in the aim the animator may still be in
        // "Movement", and update() would then re-arm before the shot had left.
        checkLocoState = true;
        setAimBools(false);
    }
}

void RobotPlay::ShootRate() {
    isShooting = false;
}

void RobotPlay::OnHitEnd() {
    isHit = false;
}

void RobotPlay::onContact(const eng::Contact& contact) {
    if (eng::GameObject* other = contact.other.get()) {
        CarDestruction::wreck(*other, gameObject());
    }
}

void RobotPlay::setJoystickActive(bool on) {
    if (eng::GameObject* object = joyStick.get()) {
        if (auto* stick = object->getComponent<eng::Joystick>()) {
            stick->activated = on;
        }
    }
}

void RobotPlay::setAimBools(bool on) {
    // Both bools change together: on when the aim starts, off when the volley has left.
    if (playerAnim) {
        playerAnim->setBool("shoot", on);
        playerAnim->setBool("inAction", on);
    }
}

void RobotPlay::inspect(eng::Inspector& out) const {
    out.field("FireSpeed", static_cast<double>(FireSpeed));
    out.field("isShooting", isShooting);
    out.field("isHit", isHit);
    out.field("playerForm", std::string_view(playerForm == FormKind::robot ? "robot" : "vehicle"));
}
