#pragma once

#include "platform/ui/UiElement.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Keys that drive a joystick on desktop, as a touch would.
enum class JoystickKeys {
    None,
    Arrows, // Left/Right for the first axis, Down/Up for the second (S stays free for firing)
};

// An on-screen joystick. A touch that goes down inside it holds the stick: every frame while it
// is held a moved event carries two axes in -1 ... 1 (right and up positive, the distance from
// the centre over half the smaller side, kept within the unit circle); letting go raises a
// move-ended event. While not activated it ignores touches and keys, and move() does nothing.
class Joystick : public UiElement {
public:
    Joystick* asJoystick() override { return this; }

    using Moved = std::function<void(const std::string& name, Vec2 axes)>;
    using Ended = std::function<void(const std::string& name)>;

    std::string joystickName; // the name its events carry
    bool activated = true;
    JoystickKeys keys = JoystickKeys::None;
    // Drawing: a base filling the rectangle and a knob of `knobSize` (a fraction of the base)
    // that follows the axes. A picture name replaces the plain colour.
    Vec4 baseColor{1.0f, 1.0f, 1.0f, 0.25f};
    Vec4 knobColor{1.0f, 1.0f, 1.0f, 0.6f};
    std::string basePicture;
    std::string knobPicture;
    float knobSize = 0.45f;

    int subscribeMoved(Moved fn);
    int subscribeEnded(Ended fn);
    void unsubscribe(int id);

    // Raised by the user interface (touch, mouse, keys, a controller) or by a script; `byKeys`
    // when keys or a controller's d-pad and stick hold it, which a follower may read to treat
    // their all-or-nothing axes differently from a thumb's.
    void move(Vec2 axes, bool byKeys = false);
    void endMove();
    Vec2 axes() const { return axes_; }
    bool held() const { return held_; }
    bool heldByKeys() const { return held_ && byKeys_; }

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
    bool byKeys_ = false;
};

} // namespace eng
