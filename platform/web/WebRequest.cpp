/*
 * Settles a request as succeeded or failed, leaving no body or picture after a failure.
 */
#include "platform/web/WebRequest.h"

namespace eng {

void WebRequest::succeed(std::string body, long status) {
    body_ = std::move(body);
    status_ = status;
    error_.clear();
    done_ = true;
}

void WebRequest::fail(std::string error, long status) {
    body_.clear();
    image_.reset();
    status_ = status;
    // An empty error would read as success, so a blank one gets a text.
    error_ = error.empty() ? std::string("request failed") : std::move(error);
    done_ = true;
}

} // namespace eng
