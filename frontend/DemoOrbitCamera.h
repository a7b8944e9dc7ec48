#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace eng {
class Joystick;
}

// Circles the demo city slowly, looking at its centre. The joystick, while held, swings it
// round faster (right) or backwards (left) and brings it nearer (up) or further (down).
class DemoOrbitCamera : public eng::Component {
public:
    eng::Vec3 centre{0.0f};
    float radius = 150.0f;
    float height = 70.0f;
    float degreesPerSecond = 4.0f; // while the joystick is let go
    float angle = 200.0f;          // heading of the camera seen from the centre
    eng::Ref<eng::Joystick> joystick;

    void onEnable() override;
    void onDisable() override;
    void start() override { place(); }
    void update() override;

private:
    void place();
    eng::Vec2 stick_{0.0f};
    int movedId_ = -1, endedId_ = -1;
};
