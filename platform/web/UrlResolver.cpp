/*
 * Resolves a reference against a base by setting both in turn on one libcurl URL handle and
 * reading the full address back.
 */
#include "platform/web/UrlResolver.h"

#include <curl/curl.h>

#include <memory>

namespace eng {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

} // namespace

std::optional<std::string> resolveWebAddress(const std::string& base, std::string_view reference) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::string ref(reference);
    // Setting a relative reference on a handle that holds a full address resolves it.
    if (curl_url_set(url.get(), CURLUPART_URL, ref.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* full = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK || full == nullptr) {
        return std::nullopt;
    }
    // curl_url_get allocates the string, so it is copied and then released with curl_free; the
    // handle itself is released by UrlDeleter.
    std::string resolved = full;
    curl_free(full);
    return resolved;
}

} // namespace eng
