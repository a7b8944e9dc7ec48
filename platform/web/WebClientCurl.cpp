/*
 * Runs web requests side by side on the thread that calls poll: start hands each one to a shared
 * libcurl multi handle, and poll moves them along and settles those that ended. Each entry of
 * transfers_ ties a WebRequest to its easy handle in that multi. Received bytes gather directly in
 * the request's body through receive; finishTransfer then chooses between failing the request and
 * passing the body to finish. Transfers advance only inside poll, so results, timeouts and
 * abandoned requests are noticed there.
 */
#include "platform/web/WebClient.h"

#include "platform/web/Reachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

// The desktop's transfers, on libcurl's multi interface.

namespace eng {

// libcurl keeps raw pointers to this struct and to errorText, so it must stay at one address until
// its easy handle is cleaned up; holding it by unique_ptr lets transfers_ grow without moving it.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::size_t cap = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

} // namespace

std::size_t WebClient::receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = transfer.request->receiving();
    // A chunk that would pass the cap is refused whole: with a cap of 1000 and 900 bytes held, 100
    // more fit and 101 do not. overCap lets finishTransfer tell this from other write errors.
    if (body.size() + bytes > transfer.cap) {
        transfer.overCap = true;
        return 0; // ends the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

WebClient::WebClient(std::filesystem::path assetsDir, WebLimits limits)
    : assetsDir_(std::move(assetsDir)), limits_(limits), reachability_(networkReachable),
      decoder_(engineDecoder()) {
    static std::once_flag once;
    // However many clients are made, libcurl's global setup runs once, before the first multi
    // handle exists.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(asMulti(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    curl_multi_cleanup(asMulti(multi_));
}

void WebClient::start(const std::shared_ptr<WebRequest>& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap =
        request->content() == WebContent::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        request->fail("the web layer cannot start a request");
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->address().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Refused before the body when the server announces its length; counted while receiving
    // either way.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kolvaran/0.1");
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        // Freed by hand, since Transfer has no destructor that would do it.
        curl_easy_cleanup(easy);
        request->fail("the web layer cannot start a request");
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void WebClient::poll() {
    if (transfers_.empty()) {
        return;
    }
    // A transfer whose request nobody holds any more (its loader stopped) is dropped.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // A count of 1 means only the Transfer's own reference is left. This runs before
        // curl_multi_perform, so no more work goes into an abandoned request.
        if ((*it)->request.use_count() == 1) {
            curl_multi_remove_handle(asMulti(multi_), (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    int stillRunning = 0;
    curl_multi_perform(asMulti(multi_), &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are copied out because the message is no longer valid once its handle leaves
        // the multi.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) {
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(*it);
        transfers_.erase(it);
        curl_multi_remove_handle(asMulti(multi_), easy);
        // Comes before the cleanup because finishTransfer still reads the status from the easy
        // handle.
        finishTransfer(*transfer, code);
        curl_easy_cleanup(easy);
    }
}

void WebClient::finishTransfer(Transfer& transfer, int curlCode) {
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested first: a body cut off by receive also ends as a write error, and naming the cap says
    // more than libcurl's text would.
    if (transfer.overCap || curlCode == CURLE_FILESIZE_EXCEEDED) {
        request.fail("response larger than " + std::to_string(transfer.cap) + " bytes", status);
        return;
    }
    if (curlCode != CURLE_OK) {
        std::string text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (transfer.errorText[0] != '\0') {
            text += ": ";
            text += transfer.errorText;
        }
        request.fail(text, status);
        return;
    }
    // libcurl reports a 404 as CURLE_OK here, so the status is judged separately; 0, meaning no
    // response code, fails too.
    if (status >= 400 || status < 200) {
        request.fail("HTTP status " + std::to_string(status), status);
        return;
    }
    finish(request, std::move(request.receiving()), status);
}

std::size_t WebClient::running() const {
    return transfers_.size();
}

} // namespace eng
