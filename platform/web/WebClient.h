#pragma once

#include "platform/EngineSystem.h"
#include "platform/web/WebRequest.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;

// The bounds every request is held to. The byte caps are enforced while receiving: a response
// that passes its cap is cut off there and fails.
struct WebLimits {
    std::size_t maxTextBytes = 1u << 20;            // feeds
    std::size_t maxPictureBytes = kMaxPictureBytes; // pictures, as downloaded
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000; // from the request to its last byte
    int maxRedirects = 5;
};

// Decodes a downloaded picture; nullopt with `error` set when the bytes are not one.
using PictureDecoder =
    std::function<std::optional<RgbaImage>(const std::string& bytes, std::string& error)>;

// Web requests for texts and pictures on libcurl's multi interface (in a browser page, on the
// browser's fetch, with the same caps, schemes and file reads). Nothing blocks: `get`
// starts a transfer and every frame's `beginFrame` moves all transfers on, so a timed sequence
// waits for one with `co_await request`.
//
// Only http and https are requested, also after a redirect (at most maxRedirects), with the
// server's certificate and name verified. A `file:` address is read only when the caller says
// it came from the settings (`allowFile`); it is then read at once, with the same byte cap.
// A request that nobody holds any more is cancelled.
class WebClient : public EngineSystem {
public:
    explicit WebClient(std::filesystem::path assetsDir, WebLimits limits = {});
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The world's client, added on first use.
    static WebClient& of(World& world);

    std::shared_ptr<WebRequest> get(const std::string& address, WebContent content,
                                    bool allowFile = false);

    void beginFrame(World&) override { poll(); }
    // Moves every transfer on without waiting and completes those that ended.
    void poll();
    // Transfers still running.
    std::size_t running() const;

    bool reachable() const { return reachability_ ? reachability_() : true; }
    // Tests stand in for the system's interfaces.
    void setReachability(std::function<bool()> probe) { reachability_ = std::move(probe); }
    void setPictureDecoder(PictureDecoder decoder) { decoder_ = std::move(decoder); }
    // The engine's decoder (PNG or JPEG by signature, with its size limits): the default.
    static PictureDecoder engineDecoder();
    WebLimits& limits() { return limits_; }

private:
    struct Transfer;
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user);
    void start(const std::shared_ptr<WebRequest>& request);
    void readFile(WebRequest& request);
    void finish(WebRequest& request, std::string body, long status);
    // Completes a transfer that ended, with the transfer layer's own result code.
    void finishTransfer(Transfer& transfer, int code);

    std::filesystem::path assetsDir_;
    WebLimits limits_;
    void* multi_ = nullptr; // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::function<bool()> reachability_;
    PictureDecoder decoder_;
};

} // namespace eng
