#pragma once

#include "core/SharedState.h"
#include "platform/image/PictureWorker.h"
#include "platform/web/WebClient.h"
#include "promo/JSON_D.h"
#include "promo/JSON_Interstitials.h"
#include "promo/LocalInterstitialCall.h"
#include "promo/PictureCache.h"
#include "promo/PictureCodec.h"
#include "promo/imageContainer.h"
#include "promo/imageContainerExit.h"
#include "tests/platform/WorldFixture.h"
#include "tests/platform/web/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

// A stand-in picture format for the loader tests: "PIC <w>x<h> <tag>" decodes to a w x h
// image whose first pixel is the tag; the "JPEG" written back is "JPG <w>x<h> <tag>", which
// decodes too. Anything else does not decode.
inline std::optional<eng::RgbaImage> decodeStandIn(const std::string& bytes, std::string& error) {
    int w = 0, h = 0;
    char tag = 0;
    char kind[4] = {};
    if (std::sscanf(bytes.c_str(), "%3s %dx%d %c", kind, &w, &h, &tag) != 4 ||
        (std::string(kind) != "PIC" && std::string(kind) != "JPG") || w <= 0 || h <= 0 || w > 64 ||
        h > 64) {
        error = "not a picture";
        return std::nullopt;
    }
    eng::RgbaImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0)};
    image.pixels[0] = static_cast<std::uint8_t>(tag);
    return image;
}
inline std::vector<std::uint8_t> encodeStandIn(const eng::RgbaImage& image) {
    const std::string text = "JPG " + std::to_string(image.width) + "x" +
                             std::to_string(image.height) + " " +
                             static_cast<char>(image.pixels[0]);
    return {text.begin(), text.end()};
}
inline char tagOf(const eng::RgbaImage& image) {
    return static_cast<char>(image.pixels[0]);
}

// A feed entry with a picture at /pic/<tag> and a link naming the tag.
inline nlohmann::json entry(char tag, std::string filename = "") {
    const std::string t(1, tag);
    return {{"image", "/pic/" + t},
            {"filename", filename.empty() ? "/game" + t + ".jpg" : filename},
            {"link", "https://store.example/game" + t}};
}
inline std::string feedOf(const std::vector<nlohmann::json>& buttons,
                          const std::vector<nlohmann::json>& interstitial) {
    return nlohmann::json{{"buttons", buttons}, {"interstitial", interstitial}}.dump();
}

// A world with both picture containers, a data folder of its own and a loopback server whose
// answers the test sets: `files[path]` is served as it is, `/pic/<tag>` as a stand-in picture
// unless `missingPictures` names it; everything else is a 404.
class PromoTest : public WorldTest {
protected:
    PromoTest()
        : server([this](httplib::Server& s, const std::atomic<bool>& stopping) {
              addHostileRoutes(s, stopping);
              s.Get(R"(/(.*))", [this](const httplib::Request& q, httplib::Response& r) {
                  std::string body;
                  if (!answer(q.path, body)) {
                      r.status = 404;
                      return;
                  }
                  r.set_content(body, "application/octet-stream");
              });
          }) {
        shared_state::resetAll();
        root = std::filesystem::temp_directory_path() /
               ("kolvaran-promo-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        dataDir = root / "data";
        std::filesystem::create_directories(dataDir);
        world.services().dataDir = dataDir;
        world.services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
        picture_codec::replace({decodeStandIn, encodeStandIn});
        web = &eng::WebClient::of(world);
        web->setPictureDecoder(decodeStandIn);
        web->setReachability([this] { return reachable; });
        web->limits().totalTimeoutMs = 2000;
        addContainers(world);
    }
    ~PromoTest() override {
        if (::testing::Test::HasFailure()) {
            for (const auto& l : eng::Log::lines()) {
                std::fprintf(stderr, "log: %s\n", l.substr(0, 300).c_str());
            }
        }
        shared_state::resetAll();
        picture_codec::replace({});
        std::filesystem::remove_all(root);
    }

    // The engine's decoder and JPEG encoder in place of the stand-ins.
    void useEngineCodec() {
        picture_codec::replace({});
        web->setPictureDecoder(eng::WebClient::engineDecoder());
    }

    static void addContainers(eng::World& w) {
        eng::World::BuildScope scope(w);
        w.createObject("imageContainer")->addComponent<imageContainer>();
        w.createObject("imageContainerExit")->addComponent<imageContainerExit>();
    }

    bool answer(const std::string& path, std::string& body) {
        std::lock_guard lock(mutex);
        if (const auto it = files.find(path); it != files.end()) {
            body = it->second;
            return true;
        }
        if (path.starts_with("/pic/") && path.size() == 6 && !missingPictures.contains(path[5])) {
            body = std::string("PIC 4x3 ") + path[5];
            return true;
        }
        return false;
    }
    void serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex);
        files[path] = std::move(body);
    }
    int requestsFor(std::string_view prefix) const {
        int n = 0;
        for (const auto& p : server.paths()) {
            n += p.starts_with(prefix) ? 1 : 0;
        }
        return n;
    }

    // Runs frames until `done` holds or two seconds pass.
    template <class Done> bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Runs frames until no transfer and no decode is left and a few frames more have passed.
    void settle() {
        eng::PictureWorker& worker = eng::PictureWorker::of(world);
        runUntil([&] { return web->running() == 0 && worker.unfinished() == 0; });
        frames(3);
    }

    // A strip loader for the feed at url, bound entries journaled as "strip:<i>:<tag>".
    JSON_D* makeStrip(const std::string& url) {
        eng::World::BuildScope scope(world);
        auto* strip = world.createObject("AdIcons")->addComponent<JSON_D>();
        strip->url = url;
        strip->bindingStep = [this](int i, parseJSON&) {
            const auto& pic = imageContainer::instance->images[std::size_t(i)];
            journal.push_back("strip:" + std::to_string(i) + ":" + tagOf(*pic->image));
        };
        return strip;
    }
    // The panels' loader; exit entries bind while i < exitButtons. `asOnTheMenu` puts it
    // behind a LocalInterstitialCall, as the menu does: a second such object removes itself.
    JSON_Interstitials* makePanels(const std::string& url, const std::string& urlExit,
                                   int exitButtons = 10, bool asOnTheMenu = false) {
        eng::World::BuildScope scope(world);
        eng::GameObject* object = world.createObject("LocalInterstitial");
        if (asOnTheMenu) {
            object->addComponent<LocalInterstitialCall>();
        }
        auto* panels = object->addComponent<JSON_Interstitials>();
        panels->url = url;
        panels->urlExit = urlExit;
        panels->interstitialBindingStep = [this](int i, parseAds&) {
            const auto& pic = imageContainer::instance->interstitials[std::size_t(i)];
            journal.push_back("interstitial:" + std::to_string(i) + ":" + tagOf(*pic->image));
        };
        panels->exitBindingStep = [this, exitButtons](int i, parseAds&) {
            if (i >= exitButtons) {
                return false;
            }
            const auto& pic = imageContainerExit::instance->interstitials[std::size_t(i)];
            journal.push_back("exit:" + std::to_string(i) + ":" + tagOf(*pic->image));
            return true;
        };
        return panels;
    }

    std::vector<std::string> linesFrom(std::size_t first = 0) const {
        const auto& all = eng::Log::lines();
        std::vector<std::string> lines;
        for (std::size_t i = first; i < all.size(); ++i) {
            lines.push_back(all[i]);
        }
        return lines;
    }

    std::filesystem::path root, dataDir;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::set<char> missingPictures;
    bool reachable = true;
    LoopbackServer server;
    eng::WebClient* web = nullptr;
};
