#include "platform/outside/SystemOpener.h"

#include "platform/Log.h"

#include <emscripten.h>

namespace eng {
namespace {

// A new tab that cannot reach back into the game's page (its opener cut); false when the
// browser blocked it.
// clang-format off
EM_JS(int, openInNewTab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) {
        return 0;
    }
    tab.opener = null;
    return 1;
});
// clang-format on

} // namespace

bool launchSystemOpener(const std::string& url) {
    if (!openInNewTab(url.c_str())) {
        logWarning("open url: the browser did not open a new tab");
        return false;
    }
    return true;
}

} // namespace eng
