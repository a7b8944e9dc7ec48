#pragma once

#include "platform/image/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What a request fetches: a text (a feed), a picture, which is decoded once it has arrived, or a
// picture's bytes as received (held to the picture cap), for a caller that decodes them off the
// frame.
enum class WebContent { Text, Picture, PictureBytes };

// One request for a text or a picture, made by WebClient::get and completed while the client
// polls once per frame. A timed sequence waits on it with `co_await request`.
//
// When it is done, `error()` is empty on success; otherwise it says what failed (an HTTP
// status is an error, with its number in the text), and neither text nor picture is given.
class WebRequest {
public:
    WebRequest(std::string address, WebContent content)
        : address_(std::move(address)), content_(content) {}

    const std::string& address() const { return address_; }
    WebContent content() const { return content_; }
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }
    // The HTTP status of the last response (0 for files and for transfers that got none).
    long status() const { return status_; }
    // The response as received (the text of a text request).
    const std::string& text() const { return body_; }
    // The decoded picture of a successful picture request.
    const std::optional<RgbaImage>& image() const { return image_; }

    // Called by the client (and by tests standing in for it).
    void succeed(std::string body, long status = 0);
    void fail(std::string error, long status = 0);
    void setImage(RgbaImage image) { image_ = std::move(image); }
    std::string& receiving() { return body_; }

private:
    std::string address_;
    WebContent content_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::optional<RgbaImage> image_;
};

} // namespace eng
