#include "platform/web/Reachability.h"

#include <emscripten.h>

namespace eng {
namespace {

// clang-format off
EM_JS(int, browserOnline, (), {
    return navigator.onLine ? 1 : 0;
});
// clang-format on

} // namespace

// The browser's own word on it: false only when it knows it has no network at all.
bool networkReachable() {
    return browserOnline() != 0;
}

} // namespace eng
