/*
 * Starts requests and turns the bytes of a file or response into a result. get sorts an address by
 * its scheme: a permitted file is read before get returns, a web address goes to start, and the
 * rest come back as a failed request, not as null. finish hands text over as it is and decodes
 * pictures first.
 */
#include "platform/web/WebClient.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/image/PictureDecoder.h"
#include "platform/web/WebAddress.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace eng {

namespace {

// Bounds what an address adds to an error message: 500 characters become the first 200 plus "...",
// 203 in all.
std::string shortened(const std::string& address) {
    return address.size() > 200 ? address.substr(0, 200) + "..." : address;
}

} // namespace

PictureDecoder WebClient::engineDecoder() {
    return [](const std::string& bytes, std::string& error) {
        auto image = decodePicture(std::string_view(bytes), "downloaded picture");
        if (!image) {
            error = "not a picture the decoder reads";
        }
        return image;
    };
}

WebClient& WebClient::of(World& world) {
    if (auto* client = world.system<WebClient>()) {
        return *client;
    }
    return *world.addSystem<WebClient>(world.services().assetsDir);
}

std::shared_ptr<WebRequest> WebClient::get(const std::string& address, WebContent content,
                                           bool allowFile) {
    auto request = std::make_shared<WebRequest>(address, content);
    const std::string scheme = addressScheme(address);
    // A file: address without allowFile falls through to the refusal below, like one with no
    // scheme.
    if (scheme == "file" && allowFile) {
        readFile(*request);
    } else if (scheme == "http" || scheme == "https") {
        start(request);
    } else {
        request->fail("address refused (only http and https are requested): " + shortened(address));
    }
    return request;
}

void WebClient::readFile(WebRequest& request) {
    const auto path = fileAddressPath(request.address(), assetsDir_);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        request.fail("no such file: " + shortened(request.address()));
        return;
    }
    const std::size_t cap =
        request.content() == WebContent::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
    const auto size = std::filesystem::file_size(*path, error);
    // Tested before the body is allocated at this size; a file of exactly cap bytes still passes.
    // On an error, size holds no usable value.
    if (error || size > cap) {
        request.fail("file larger than " + std::to_string(cap) +
                     " bytes: " + shortened(request.address()));
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string body(static_cast<std::size_t>(size), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
        request.fail("file cannot be read: " + shortened(request.address()));
        return;
    }
    // Status 0, since no server answered.
    finish(request, std::move(body), 0);
}

void WebClient::finish(WebRequest& request, std::string body, long status) {
    if (request.content() != WebContent::Picture) {
        request.succeed(std::move(body), status);
        return;
    }
    // Reported as it stands when no decoder is set.
    std::string error = "no picture decoder";
    std::optional<RgbaImage> image;
    if (decoder_) {
        image = decoder_(body, error);
    }
    if (!image) {
        request.fail("the picture cannot be decoded: " + error, status);
        return;
    }
    // A picture request succeeds with an empty body: the encoded bytes are dropped and only the
    // decoded image is kept.
    request.succeed({}, status);
    request.setImage(std::move(*image));
}

} // namespace eng
