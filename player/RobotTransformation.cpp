/*
 * Changes the player between the robot and a vehicle in two steps joined by a delayed call.
 * Transformation() picks the models, hides the old form, carries the health over and starts the
 * transformation model; completeTransformation() places and shows the new form and gives the view
 * and controls back. `isTransformed` holds the old state through the whole change and flips in the
 * second step, so both steps branch the same way. `transRobot`, `vehicleRobot` and
 * `transformationMode` stay set after the change, because the way back needs them.
 */
#include "player/RobotTransformation.h"

#include "level/GameSetup.h"
#include "level/HealthManager.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/sound/SoundPlayer.h"
#include "player/CameraFollow.h"

namespace {

// An unset reference gives null here, as in health(), so callers need a single check for both the
// object and what is looked up on it.
eng::GameObject* child(const eng::ObjectRef& object, const std::string& name) {
    return object ? object->findChild(name) : nullptr;
}

// Takes a reference child's world position and Euler angles.
void placeAt(eng::GameObject* object, const eng::GameObject* at) {
    if (object && at) {
        object->transform().setPosition(at->transform().position());
        object->transform().setEulerAngles(at->transform().eulerAngles());
    }
}

HealthManager* health(const eng::ObjectRef& form) {
    return form ? form->getComponent<HealthManager>() : nullptr;
}

// Copies the current health alone; other fields of the target keep their values. Nothing happens
// if either form lacks a HealthManager.
void copyHealth(const eng::ObjectRef& from, const eng::ObjectRef& to) {
    HealthManager* source = health(from);
    HealthManager* target = health(to);
    if (source && target) {
        target->currentHealth = source->currentHealth;
    }
}

} // namespace

void RobotTransformation::start() {
    constexpr const char* kOwner = "RobotTransformation";
    ENG_REQUIRE_REF(kOwner, basicRobot);
    ENG_REQUIRE_REF(kOwner, bikeRobot);
    ENG_REQUIRE_REF(kOwner, carRobot);
    ENG_REQUIRE_REF(kOwner, heliRobot);
    ENG_REQUIRE_REF(kOwner, bikeTransRobot);
    ENG_REQUIRE_REF(kOwner, carTransRobot);
    ENG_REQUIRE_REF(kOwner, heliTarnsRobot);
    isTransformed = false;
    // GameSetup, CameraFollow and Camera are all looked up on this object later, so without it the
    // change still runs but leaves the controls and the view alone.
    MainCamera = world().findWithTag("MainCamera");
}

void RobotTransformation::Transformation(const std::string& mode) {
    // The shorter helicopter time is chosen inside the branch below, so the way back from the
    // helicopter takes the full 5 seconds and the way there takes 4.
    float duration = kDuration;
    // On the way back the choice of models is left alone: the vehicle being left decides them,
    // whatever `mode` says.
    if (!isTransformed) {
        transformationMode = mode;
        if (mode == "bike") {
            transRobot = bikeTransRobot;
            vehicleRobot = bikeRobot;
        } else if (mode == "car") {
            transRobot = carTransRobot;
            vehicleRobot = carRobot;
        } else if (mode == "heli") {
            transRobot = heliTarnsRobot;
            vehicleRobot = heliRobot;
            duration = kHeliDuration;
        }
    }
    GameSetup* level = MainCamera ? MainCamera->getComponent<GameSetup>() : nullptr;
    if (level) {
        level->HideUI();
    }
    // Switches off drawing and not the object, so its other components can still be reached.
    setMainCameraRendering(false);
    if (CameraFollow* chase = MainCamera ? MainCamera->getComponent<CameraFollow>() : nullptr) {
        chase->cameraSwitch();
    }
    if (eng::GameObject* body = child(transRobot, "BodyMesh")) {
        body->setActive(true);
    }
    if (eng::Animator* animator =
            transRobot ? transRobot->getComponent<eng::Animator>() : nullptr) {
        animator->setEnabled(true);
        // The flag still has its old value here: false when leaving the robot, true when returning
        // to it, which tells the animator the direction.
        animator->setBool("transformation", isTransformed);
    }
    if (eng::SoundPlayer* sound =
            transRobot ? transRobot->getComponent<eng::SoundPlayer>() : nullptr) {
        sound->playOnce("transform");
    }
    // Returning to the robot: the model takes both position and angles from the vehicle's
    // "TransRef" child.
    if (isTransformed) {
        copyHealth(vehicleRobot, basicRobot);
        if (vehicleRobot) {
            vehicleRobot->setActive(false);
        }
        placeAt(transRobot.get(), child(vehicleRobot, "TransRef"));
    } else {
        if (basicRobot) {
            basicRobot->setActive(false);
        }
        copyHealth(basicRobot, vehicleRobot);
        if (eng::GameObject* model = transRobot.get()) {
            // Position and angles come from two different children of the robot: for "car" these
            // are "carRef" and "carTransRef". If one is missing, that part of the model's
            // placement is left as it was.
            if (eng::GameObject* at = child(basicRobot, transformationMode + "Ref")) {
                model->transform().setPosition(at->transform().position());
            }
            if (eng::GameObject* turn = child(basicRobot, transformationMode + "TransRef")) {
                model->transform().setEulerAngles(turn->transform().eulerAngles());
            }
        }
    }
    // From here until the delayed call runs, both the old and the new form are hidden and the
    // model stands in for them.
    invoke("completeTransformation", duration, [this] { completeTransformation(); });
}

void RobotTransformation::completeTransformation() {
    if (isTransformed) {
        // The form is placed before it is activated, so it does not appear for a moment where it
        // was last hidden.
        placeAt(basicRobot.get(), child(vehicleRobot, "BasicRobotRef"));
        if (basicRobot) {
            basicRobot->setActive(true);
        }
    } else {
        // The vehicle appears at the same "Ref" child that gave the model its position, so the two
        // line up; its angles come from that child as well.
        placeAt(vehicleRobot.get(), child(basicRobot, transformationMode + "Ref"));
        if (vehicleRobot) {
            vehicleRobot->setActive(true);
        }
    }
    // Must follow the branch above, which needs the old state, and come before the look-at flags
    // below, which need the new one.
    isTransformed = !isTransformed;
    setMainCameraRendering(true);
    if (GameSetup* level = MainCamera ? MainCamera->getComponent<GameSetup>() : nullptr) {
        level->ShowUI();
    }
    if (eng::GameObject* body = child(transRobot, "BodyMesh")) {
        body->setActive(false);
    }
    // The two flags are kept opposite, so exactly one form is named as the one to look at.
    LookAtShared::lookAtRobot = !isTransformed;
    LookAtShared::lookAtVehicle = isTransformed;
}

void RobotTransformation::setMainCameraRendering(bool on) {
    if (eng::Camera* camera = MainCamera ? MainCamera->getComponent<eng::Camera>() : nullptr) {
        camera->renderingEnabled = on;
    }
}

void RobotTransformation::inspect(eng::Inspector& out) const {
    out.field("transRobot", transRobot ? std::string_view(transRobot->name()) : "");
    out.field("vehicleRobot", vehicleRobot ? std::string_view(vehicleRobot->name()) : "");
    out.field("transforming", isInvoking("completeTransformation"));
}
