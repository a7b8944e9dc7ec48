#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

// Keeps the camera behind and above the shown player form, looking at it. A plain chase view
// the level plays with until the form-aware chase camera takes over.
class FollowCamera : public eng::Component {
public:
    float distance = 9.0f;
    float height = 4.5f;
    float lookHeight = 1.6f;
    float smoothing = 6.0f; // how quickly the camera catches up, per second

    void lateUpdate() override;

private:
    bool placed_ = false;
};
