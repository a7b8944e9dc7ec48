#pragma once

#include "platform/ui/UiElement.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// An on-screen joystick. Dragging inside it raises moved events with two axes in -1 ... 1;
// letting go raises a move-ended event. While not activated it ignores touches.
class Joystick : public UiElement {
public:
    using Moved = std::function<void(const std::string& name, Vec2 axes)>;
    using Ended = std::function<void(const std::string& name)>;

    std::string joystickName; // the name its events carry
    bool activated = true;

    int subscribeMoved(Moved fn);
    int subscribeEnded(Ended fn);
    void unsubscribe(int id);

    // Raised by the user interface (touch, mouse, keys, a controller) or by a script.
    void move(Vec2 axes);
    void endMove();
    Vec2 axes() const { return axes_; }
    bool held() const { return held_; }

private:
    struct Subscriber {
        int id;
        Moved moved;
        Ended ended;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
    Vec2 axes_{0.0f};
    bool held_ = false;
};

} // namespace eng
