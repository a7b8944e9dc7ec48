#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>

// Moves the player on to the next scene of the way: once its object is shown (a loading
// screen, the story's camera at the story's end), or, with `afterHidden` set, once that object
// is hidden (a briefing that hides itself), it waits `delay` seconds and loads `scene`.
//   update()  every frame until it has asked for the scene, once.
class NextScene : public eng::Component {
public:
    std::string scene;
    float delay = 0.0f;
    eng::ObjectRef afterHidden;

    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    bool asked_ = false;
};
