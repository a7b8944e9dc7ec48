#include "platform/web/WebClient.h"

#include "platform/web/Reachability.h"

// The page's transfers. Until the page's own requests are in, a web address fails at once with
// one clear reason, so the promotion falls back on its bundled offline feed as it does offline;
// file: addresses from the settings are read as on the desktop.

namespace eng {

struct WebClient::Transfer {};

WebClient::WebClient(std::filesystem::path assetsDir, WebLimits limits)
    : assetsDir_(std::move(assetsDir)), limits_(limits), reachability_(networkReachable),
      decoder_(engineDecoder()) {}

WebClient::~WebClient() = default;

void WebClient::start(const std::shared_ptr<WebRequest>& request) {
    request->fail("web requests are not available in the browser build yet");
}

void WebClient::poll() {}

std::size_t WebClient::running() const {
    return transfers_.size();
}

} // namespace eng
