#pragma once

#include "platform/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

struct Time;

// What a suspended timed sequence waits for.
struct WaitCondition {
    enum class Kind { None, Frame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0.0;           // game or real seconds
    std::uint64_t afterFrame = 0; // resumes in a later frame than this one
    std::function<bool()> done;   // for Kind::Until
};

// co_await WaitSeconds(t): t seconds of game time (stands still while the time scale is 0).
struct WaitSeconds {
    double seconds;
};
// co_await WaitRealSeconds(t): t seconds of real time, paused or not.
struct WaitRealSeconds {
    double seconds;
};
// co_await NextFrame(): resumes in the next frame.
struct NextFrame {};
// co_await WaitUntil(predicate): checked once a frame.
struct WaitUntil {
    std::function<bool()> done;
};

template <class T>
concept Completable = requires(const T& op) {
    { op.isDone() } -> std::convertible_to<bool>;
};

// A timed sequence: a coroutine started by a component (Component::startSequence) and resumed
// by the world between frames. It runs at once up to its first wait.
//
// A coroutine lambda takes what it uses as parameters, never as captures:
//
//     startSequence([](GameSetup* self, float delay) -> eng::Task {
//         co_await eng::WaitSeconds{delay};
//         self->world().services().ads->logScreen("Game Over");
//     }(this, timeDelay));
//
// Parameters are copied into the coroutine's frame, which lives until the sequence ends. The
// captures live in the lambda object, a temporary gone at the end of the statement that
// started the sequence, while the frame still refers to it: a capture read after the first
// wait reads freed memory.
class Task {
public:
    struct promise_type {
        WaitCondition wait;
        const Time* clock = nullptr; // set by the world before the first resume

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type& promise;
            WaitCondition condition;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) { promise.wait = std::move(condition); }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitRealSeconds w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitUntil w);
        // Any operation that completes later (a web request) is awaited by polling isDone().
        template <Completable Op> Awaiter await_transform(const std::shared_ptr<Op>& op) {
            return await_transform(WaitUntil{[op] { return static_cast<bool>(op->isDone()); }});
        }
        template <Completable Op> Awaiter await_transform(Op& op) {
            return await_transform(WaitUntil{[&op] { return static_cast<bool>(op.isDone()); }});
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

private:
    Handle handle_;
};

} // namespace eng
