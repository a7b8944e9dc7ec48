#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 at a free port, on its own thread, for the web tests. Routes are
// set before it starts; it counts and remembers the paths it was asked for.
class LoopbackServer {
public:
    using Routes = std::function<void(httplib::Server&, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(const Routes& routes)
        : LoopbackServer(routes, std::make_unique<httplib::Server>()) {}

    // Over TLS with this certificate and key.
    LoopbackServer(const Routes& routes, X509* certificate, EVP_PKEY* key)
        : LoopbackServer(routes, std::make_unique<httplib::SSLServer>(certificate, key)) {}

    LoopbackServer(const Routes& routes, std::unique_ptr<httplib::Server> server)
        : server_(std::move(server)),
          scheme_(dynamic_cast<httplib::SSLServer*>(server_.get()) ? "https" : "http") {
        routes(*server_, stopping_);
        // One request per connection, so stopping never waits for an idle client.
        server_->set_keep_alive_max_count(1);
        server_->set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(std::string_view path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    int port() const { return port_; }
    // Paths asked for so far, in order of the answers.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

// The answers of a hostile or broken server: /feed (a small feed), /missing (404), /broken
// (500), /huge (50 MB), /endless (no length, never ends), /trickle (a byte a second),
// /to-file and /to-ftp (redirects there), /hop/N (N redirects, then an answer).
inline void addHostileRoutes(httplib::Server& s, const std::atomic<bool>& stopping) {
    s.Get("/feed", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"buttons": []})", "application/json");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(50u << 20, 'x'), "application/json");
    });
    // No length announced: the cap has to hold while the bytes arrive.
    s.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            const std::string block(64 * 1024, 'x');
            return sink.write(block.data(), block.size());
        });
    });
    s.Get("/trickle", [&stopping](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider(
            "application/json", [&stopping](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 10 && !stopping; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                return !stopping && sink.write("{", 1);
            });
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
        r.set_redirect("file:///etc/passwd");
    });
    s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& r) {
        r.set_redirect("ftp://127.0.0.1/x");
    });
    // /hop/N redirects to /hop/N-1; /hop/0 answers.
    s.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        const int n = std::stoi(q.matches[1]);
        if (n == 0) {
            r.set_content("arrived", "text/plain");
        } else {
            r.set_redirect("/hop/" + std::to_string(n - 1));
        }
    });
}
