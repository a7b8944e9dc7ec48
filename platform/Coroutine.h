#pragma once

// The coroutine names in std:: on every toolchain. The browser build's libc++ (clang 14) has
// them only as std::experimental, in <experimental/coroutine>, and its compiler, which finds the
// traits there by itself, refuses a mix of std:: and std::experimental:: traits: so the handle
// and the awaitables are brought into std::, the traits are left where they are, and the notice
// that clang 15 drops them (said at every coroutine of the file) is turned off for this
// toolchain alone.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
