#pragma once

#include "platform/Component.h"

// Hides its object on the level's first frame, once the components before it on the object ran
// their first-run step. A vehicle form carries it last: its health then starts when the level
// loads, so the first transformation into it keeps the health carried over from the robot.
class ParkAtLoad : public eng::Component {
public:
    void start() override;
};
