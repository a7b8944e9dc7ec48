/*
 * Switches its object between tracking the driven vehicle and resting at the robot's reference
 * point, as the shared isTransformed flag tells. lookAtRobot is a one-shot request: start raises
 * it and update uses it up.
 */
#include "player/LookAt.h"

#include "platform/Log.h"
#include "platform/World.h"

void LookAt::start() {
    lookAtRobot = true;
    lookAtVehicle = false;
}

void LookAt::update() {
    if (RobotTransformationShared::isTransformed && lookAtVehicle) {
        eng::logInfo("Looking at vehicle");
        target = world().findWithTag("Player");
        // During a return to the robot no form is shown: nothing to aim at this frame.
        if (const eng::GameObject* aim = target.get()) {
            transform().lookAt(aim->transform().position());
        }
    } else if (!RobotTransformationShared::isTransformed && lookAtRobot) {
        eng::logInfo("Looking at robot");
        // Cleared before the lookup, so a missing parent or reference point is not searched for
        // again every frame.
        lookAtRobot = false;
        const eng::GameObject* parent = gameObject().parent();
        if (const eng::GameObject* at = parent ? parent->findChild("RobotLookAtRef") : nullptr) {
            transform().setPosition(at->transform().position());
            transform().setEulerAngles(at->transform().eulerAngles());
        }
    }
}

void LookAt::inspect(eng::Inspector& out) const {
    out.field("target", target ? std::string_view(target->name()) : "");
}
