/*
 * Keeps the stick's axes and held state and tells subscribers of changes, from inside the very
 * move() or endMove() call that makes them.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

namespace eng {

int Joystick::subscribeMoved(Moved fn) {
    // One list serves both events: the callable left empty marks the event this subscriber is
    // skipped for.
    subscribers_.push_back({nextId_, std::move(fn), nullptr});
    return nextId_++;
}

int Joystick::subscribeEnded(Ended fn) {
    subscribers_.push_back({nextId_, nullptr, std::move(fn)});
    return nextId_++;
}

void Joystick::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void Joystick::move(Vec2 axes, bool byKeys) {
    if (!activated) {
        return;
    }
    axes_ = glm::clamp(axes, Vec2(-1.0f), Vec2(1.0f));
    held_ = true;
    byKeys_ = byKeys;
    const auto copy = subscribers_; // a subscriber may unsubscribe
    for (const auto& s : copy) {
        if (s.moved) {
            s.moved(joystickName, axes_);
        }
    }
}

void Joystick::endMove() {
    // Not tied to `activated`, so a stick switched off while held can still be let go. The state
    // is cleared first, so subscribers already read zero axes.
    axes_ = Vec2(0.0f);
    held_ = false;
    byKeys_ = false;
    const auto copy = subscribers_;
    for (const auto& s : copy) {
        if (s.ended) {
            s.ended(joystickName);
        }
    }
}

} // namespace eng
