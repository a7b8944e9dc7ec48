#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

// Aims its object at the shown form every frame while a vehicle is driven, and puts it back on
// its parent's child "RobotLookAtRef" once per return to the robot (and once at level start).
// The snap clears the shared lookAtRobot, so with several of these only the first one snaps.
class LookAt : public eng::Component, public LookAtShared {
public:
    eng::ObjectRef target; // found every frame while a vehicle is driven

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
