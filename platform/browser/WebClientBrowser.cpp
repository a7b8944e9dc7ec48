// A browser page's transfers, on the browser's fetch (emscripten_fetch); the desktop's are in
// platform/web/WebClientCurl.cpp and what both share in platform/web/WebClient.cpp. The
// browser follows redirects itself, only to http and https, and checks certificates as it does
// for the page; the byte caps are held here, from the announced length and while receiving.
#include "platform/web/WebClient.h"

#include "platform/web/Reachability.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

enum class Ending { Running, Done, Failed, OverCap };

struct Fetching {
    std::shared_ptr<WebRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    std::size_t cap = 0;
    Ending ending = Ending::Running;
    long status = 0;
    std::string errorText;
};

Fetching* transferOf(emscripten_fetch_t* fetch) {
    return static_cast<Fetching*>(fetch->userData);
}

// The callbacks come from the browser's event loop between frames: they only note the ending,
// and the frame's poll completes the request, as the desktop's does.
void succeeded(emscripten_fetch_t* fetch) {
    if (Fetching* t = transferOf(fetch)) {
        t->status = fetch->status;
        t->ending = fetch->numBytes > t->cap ? Ending::OverCap : Ending::Done;
        if (t->ending == Ending::Done) {
            t->request->receiving().assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
    }
}

void failed(emscripten_fetch_t* fetch) {
    if (Fetching* t = transferOf(fetch)) {
        t->status = fetch->status;
        t->ending = Ending::Failed;
        t->errorText = fetch->statusText[0] != '\0' ? fetch->statusText : "the request failed";
    }
}

// A response that announces or reaches more than its cap is cut off there.
void progressed(emscripten_fetch_t* fetch) {
    Fetching* t = transferOf(fetch);
    if (t && t->ending == Ending::Running &&
        (fetch->totalBytes > t->cap || fetch->dataOffset + fetch->numBytes > t->cap)) {
        t->ending = Ending::OverCap;
        t->status = fetch->status;
    }
}

void close(Fetching& transfer) {
    if (transfer.fetch) {
        transfer.fetch->userData = nullptr; // nothing more reaches this transfer
        emscripten_fetch_close(transfer.fetch);
        transfer.fetch = nullptr;
    }
}

} // namespace

struct WebClient::Transfer : Fetching {};

std::size_t WebClient::receive(char*, std::size_t, std::size_t, void*) {
    return 0; // the browser hands over the whole body at once
}

WebClient::WebClient(std::filesystem::path assetsDir, WebLimits limits)
    : assetsDir_(std::move(assetsDir)), limits_(limits), reachability_(networkReachable),
      decoder_(engineDecoder()) {}

WebClient::~WebClient() {
    static_cast<void>(multi_); // the desktop's transfer handle: no such thing here
    for (auto& transfer : transfers_) {
        close(*transfer);
    }
}

void WebClient::start(const std::shared_ptr<WebRequest>& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap =
        request->content() == WebContent::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(limits_.totalTimeoutMs);
    attr.onsuccess = succeeded;
    attr.onerror = failed;
    attr.onprogress = progressed;
    attr.userData = static_cast<Fetching*>(transfer.get());
    transfer->fetch = emscripten_fetch(&attr, request->address().c_str());
    if (!transfer->fetch) {
        request->fail("the web layer cannot start a request");
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void WebClient::poll() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = **it;
        // A transfer whose request nobody holds any more (its loader stopped) is dropped.
        if (t.request.use_count() == 1 || t.ending != Ending::Running) {
            std::unique_ptr<Transfer> ended = std::move(*it);
            it = transfers_.erase(it);
            close(*ended);
            if (ended->request.use_count() > 1) {
                finishTransfer(*ended, static_cast<int>(ended->ending));
            }
        } else {
            ++it;
        }
    }
}

std::size_t WebClient::running() const {
    return transfers_.size();
}

void WebClient::finishTransfer(Transfer& transfer, int code) {
    WebRequest& request = *transfer.request;
    const long status = transfer.status;
    switch (static_cast<Ending>(code)) {
    case Ending::OverCap:
        request.fail("response larger than " + std::to_string(transfer.cap) + " bytes", status);
        return;
    case Ending::Failed:
        // The browser says no more than this of a refused or unreachable address (it keeps
        // the reason of a cross-origin refusal to itself).
        request.fail(status > 0 ? "HTTP status " + std::to_string(status)
                                : "the browser could not fetch it (" + transfer.errorText + ")",
                     status);
        return;
    case Ending::Done:
    case Ending::Running:
        break;
    }
    if (status >= 400 || status < 200) {
        request.fail("HTTP status " + std::to_string(status), status);
        return;
    }
    finish(request, std::move(request.receiving()), status);
}

} // namespace eng
