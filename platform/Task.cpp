/*
 * Turns what a timed sequence awaits into a WaitCondition, and logs an exception that ends one.
 * Each await_transform returns an Awaiter, which moves its condition into the promise's `wait` as
 * the coroutine suspends. Deadlines are absolute, read from the clock at the await.
 */
#include "platform/Task.h"

#include "platform/Log.h"
#include "platform/Time.h"

#include <exception>

namespace eng {

void Task::promise_type::unhandled_exception() {
    // Failures never cross a component boundary: the sequence ends and the log says why.
    try {
        // Rethrown only to learn its type; both handlers swallow it, so the coroutine goes on to
        // its final suspend.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        logError(std::string("timed sequence ended by an exception: ") + e.what());
    } catch (...) {
        logError("timed sequence ended by an unknown exception");
    }
}

Task::promise_type::Awaiter Task::promise_type::await_transform(WaitSeconds w) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::GameTime;
    // Awaited at game time 12.5, a wait of 2 s is due at 14.5.
    c.until = (clock ? clock->time : 0.0) + w.seconds;
    return {*this, std::move(c)};
}

Task::promise_type::Awaiter Task::promise_type::await_transform(WaitRealSeconds w) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::RealTime;
    c.until = (clock ? clock->unscaledTime : 0.0) + w.seconds;
    return {*this, std::move(c)};
}

Task::promise_type::Awaiter Task::promise_type::await_transform(NextFrame) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Frame;
    c.afterFrame = clock ? clock->frameCount : 0;
    return {*this, std::move(c)};
}

Task::promise_type::Awaiter Task::promise_type::await_transform(WaitUntil w) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Until;
    c.done = std::move(w.done);
    c.afterFrame = clock ? clock->frameCount : 0;
    return {*this, std::move(c)};
}

} // namespace eng
