#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <vector>

// Labels of the user interface that stand under or over 3D objects (the guns' names and
// prices): each is placed at its object's point on the screen, seen through the picking
// camera, and shown exactly while its object is shown. Put it on an object that stays shown.
//   lateUpdate()  every frame, after the objects moved.
class WorldLabels : public eng::Component {
public:
    struct Entry {
        eng::ObjectRef target;
        eng::ObjectRef label;   // an object with a UiElement anchored at the canvas's bottom left
        eng::Vec2 offset{0.0f}; // reference pixels from the object's point, +y up
    };
    std::vector<Entry> entries;

    void lateUpdate() override;
};
