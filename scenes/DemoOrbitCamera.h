#pragma once

#include "platform/Component.h"

// Circles the demo city slowly, looking at its centre.
class DemoOrbitCamera : public eng::Component {
public:
    eng::Vec3 centre{0.0f};
    float radius = 150.0f;
    float height = 70.0f;
    float degreesPerSecond = 4.0f;
    float angle = 200.0f; // heading of the camera seen from the centre

    void start() override { place(); }
    void update() override;

private:
    void place();
};
