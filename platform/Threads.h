#pragma once

namespace eng {

// Whether the engine may start threads of its own. The browser build runs on the page's one
// thread (it is built without threads), so its workers do their work inline there.
#ifdef __EMSCRIPTEN__
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

} // namespace eng
