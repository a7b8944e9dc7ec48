/*
 * Filters addresses by scheme, length and characters before they reach the system opener. open()
 * asks isOpenable() first, logs the outcome either way, and launches only when launching is on.
 */
#include "platform/outside/UrlOpener.h"

#include "platform/Log.h"
#include "platform/outside/SystemOpener.h"

#include <array>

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
        // Where char is signed, bytes above 0x7f would be negative and fail the control character
        // test without this cast.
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
    return launchSystemOpener(url);
}

} // namespace eng
