#include "platform/outside/UrlOpener.h"

#include "platform/Log.h"

#include <array>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {
// A new tab that cannot reach back into the game's page.
// clang-format off
EM_JS(void, kolvaran_open_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on
} // namespace
#else
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace eng {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool UrlOpener::isOpenable(std::string_view address) {
    constexpr std::array<std::string_view, 4> schemes = {"http://", "https://", "market://",
                                                         "itms-apps://"};
    bool schemeOk = false;
    for (std::string_view scheme : schemes) {
        if (startsWith(address, scheme) && address.size() > scheme.size()) {
            schemeOk = true;
        }
    }
    if (!schemeOk || address.size() > 2048) {
        return false;
    }
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool UrlOpener::open(std::string_view address) {
    if (!isOpenable(address)) {
        logWarning("open url: refused (only http, https and store addresses open): " +
                   std::string(address.substr(0, 200)));
        return false;
    }
    const std::string url(address);
    logInfo("open url: " + url);
    if (!launch_) {
        return true;
    }
#if defined(__EMSCRIPTEN__)
    // The browser may still block the tab when no touch or key led to it; with noopener it
    // never says, so the address is taken as opened.
    kolvaran_open_tab(url.c_str());
    return true;
#else
    // xdg-open gets the address as its one argument; no shell ever sees it.
    std::string program = "xdg-open";
    std::array<char*, 3> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        logWarning("open url: xdg-open could not be started");
        return false;
    }
    // The opener may take a while to hand the address over; reap it off the main thread so
    // the frame never waits on it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

} // namespace eng
