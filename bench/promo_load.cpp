// The promotion loaders: the main menu's load with every picture already in the device cache
// (the bundled feed, 6 strip, 4 interstitial and 3 exit entries, JPEGs read and decoded), and a
// strip rebuilt from the pictures in memory. Each bound entry gets a button with its picture,
// as the strip does.
//
// FirstLoadMemoryAndLongestFrame: a first start with an empty data folder, in a process of its
// own, with pictures decoded on the worker as in a window run: the bundled feed, and a hostile
// one from a loopback server whose lists (strip, interstitial and exit) each name one 4096 x 4096
// JPEG 16 times. Counters: the resident memory the load added at its peak (MB) and the longest
// frame (ms) until every list was bound.
#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilders.h"
#include "platform/web/WebClient.h"
#include "promo/JSON_D.h"
#include "promo/JSON_Interstitials.h"
#include "promo/imageContainer.h"
#include "promo/imageContainerExit.h"

#include "platform/ProcessMemory.h"
#include "platform/image/JpegCodec.h"
#include "tests/platform/web/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace ui = eng::ui;

struct Menu {
    JSON_D* strip = nullptr;
    bool complete() const {
        return strip->initialized && JSON_Interstitials::initializedInterstitials &&
               JSON_Interstitials::exitInterstitialinitialized;
    }
};

std::unique_ptr<eng::World> makeWorld(const std::filesystem::path& dataDir) {
    auto world = std::make_unique<eng::World>();
    world->services().dataDir = dataDir;
    world->services().assetsDir = std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets";
    game_settings::applyDefaults(world->services().settings);
    eng::WebClient::of(*world).setReachability([] { return true; });
    eng::World::BuildScope scope(*world);
    world->createObject("imageContainer")->addComponent<imageContainer>();
    world->createObject("imageContainerExit")->addComponent<imageContainerExit>();
    return world;
}

// The menu's loaders, with a button made for each strip entry under a row.
Menu openMenu(eng::World& world) {
    eng::World::BuildScope scope(world);
    eng::GameObject* canvas = ui::createCanvas(world, "Canvas");
    Menu menu;
    menu.strip = world.createObject("AdIcons")->addComponent<JSON_D>();
    menu.strip->bindingStep = [&world, canvas](int i, parseJSON& record) {
        eng::Button* button = ui::createButton(world, canvas, "game" + std::to_string(i), "",
                                               {0.1f * float(i), 0.1f}, {0, 0}, {100, 100});
        button->gameObject().getComponent<eng::Image>()->picture =
            imageContainer::instance->images[std::size_t(i)]->file;
        record.assingedButton = &button->gameObject();
    };
    world.createObject("LocalInterstitial")->addComponent<JSON_Interstitials>();
    menu.strip->ShowAdIcons();
    return menu;
}

// Runs frames back to back until the menu's lists are bound (pictures are decoded on the
// worker thread meanwhile) or five seconds pass; the frames it took.
int runUntilComplete(eng::World& world, const Menu& menu) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    while (!menu.complete() && std::chrono::steady_clock::now() < deadline) {
        world.runFrame(1.0 / 60.0);
        ++frames;
    }
    return frames;
}

std::filesystem::path filledCache() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kolvaran-bench-promo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto world = makeWorld(dir);
    const Menu menu = openMenu(*world);
    runUntilComplete(*world, menu);
    shared_state::resetAll();
    return dir;
}

void MenuLoadWithEveryPictureStored(benchmark::State& state) {
    eng::Log::setEcho(false);
    const auto dir = filledCache();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shared_state::resetAll();
        eng::Log::clearLines();
        auto world = makeWorld(dir);
        state.ResumeTiming();
        const Menu menu = openMenu(*world);
        frames = runUntilComplete(*world, menu);
        if (!menu.complete()) {
            state.SkipWithError("the menu did not load");
            break;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(dir);
}
BENCHMARK(MenuLoadWithEveryPictureStored)->Unit(benchmark::kMillisecond);

void StripRebuildFromMemory(benchmark::State& state) {
    eng::Log::setEcho(false);
    const auto dir = filledCache();
    auto world = makeWorld(dir);
    Menu first = openMenu(*world);
    runUntilComplete(*world, first);
    for (auto _ : state) {
        state.PauseTiming();
        world->destroy(world->find("AdIcons"));
        world->destroy(world->find("Canvas"));
        world->destroy(world->find("LocalInterstitial"));
        world->runFrame(1.0 / 60.0);
        eng::Log::clearLines();
        state.ResumeTiming();
        const Menu again = openMenu(*world);
        if (!again.strip->initialized) {
            state.SkipWithError("the strip was not rebuilt at once");
        }
    }
    world.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(StripRebuildFromMemory)->Unit(benchmark::kMicrosecond);

// A 4096 x 4096 picture of soft gradients: a couple of hundred kB as JPEG, 64 MB decoded whole.
std::string hugeJpeg() {
    constexpr int side = 4096;
    eng::RgbaImage image{side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &image.pixels[(std::size_t(y) * side + std::size_t(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x / 16);
            p[1] = static_cast<std::uint8_t>(y / 16);
            p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + y) / 300.0));
            p[3] = 255;
        }
    }
    const auto bytes = eng::encodeJpeg(image);
    return {bytes.begin(), bytes.end()};
}

std::string hostileFeed() {
    const nlohmann::json game = {
        {"image", "/huge.jpg"}, {"filename", "/huge.jpg"}, {"link", "https://store.example/huge"}};
    const std::vector<nlohmann::json> entries(16, game);
    return nlohmann::json{{"buttons", entries}, {"interstitial", entries}}.dump();
}

struct LoadFigures {
    double addedMegabytes = -1.0;
    double longestFrameMs = -1.0;
    int frames = 0;
    bool complete = false;
};

// The menu's first load in this process with empty data folder `dir`, frames paced by real time.
LoadFigures firstLoad(const std::filesystem::path& dir, const std::string& feed,
                      const std::string& exitFeed) {
    eng::Log::setEcho(false);
    shared_state::resetAll(); // nothing of an earlier benchmark's run in this process
    eng::releaseFreeHeap();
    // Counts the peak from here on (Linux: 5 resets the peak to the resident set).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = eng::residentKilobytes().value_or(0);
    auto world = makeWorld(dir);
    if (!feed.empty()) {
        world->services().settings.set(game_settings::FeedUrl, feed);
        world->services().settings.set(game_settings::ExitFeedUrl, exitFeed);
    }
    const Menu menu = openMenu(*world);
    LoadFigures figures;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!menu.complete() && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        world->runFrame(1.0 / 60.0);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        figures.longestFrameMs = std::max(figures.longestFrameMs, took.count());
        ++figures.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    figures.complete = menu.complete();
    figures.addedMegabytes =
        static_cast<double>(eng::peakResidentKilobytes().value_or(0) - before) / 1024.0;
    return figures;
}

// Runs firstLoad in a child process, so each load's peak is its own.
LoadFigures firstLoadApart(const std::string& feed, const std::string& exitFeed) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kolvaran-bench-first-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int fds[2];
    LoadFigures figures;
    if (::pipe(fds) != 0) {
        return figures;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const LoadFigures mine = firstLoad(dir, feed, exitFeed);
        [[maybe_unused]] const auto written = ::write(fds[1], &mine, sizeof mine);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (::read(fds[0], &figures, sizeof figures) != sizeof figures) {
        figures = {};
    }
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(dir);
    return figures;
}

void FirstLoadMemoryAndLongestFrame(benchmark::State& state) {
    const bool hostile = state.range(0) == 1;
    const std::string picture = hostile ? hugeJpeg() : "";
    const std::string feed = hostileFeed();
    LoopbackServer server([&](httplib::Server& s, const std::atomic<bool>&) {
        s.Get("/feed.json", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(feed, "application/json");
        });
        s.Get("/huge.jpg", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(picture, "image/jpeg");
        });
    });
    LoadFigures figures;
    for (auto _ : state) {
        figures = hostile ? firstLoadApart(server.url("/feed.json"), server.url("/feed.json"))
                          : firstLoadApart("", "");
        if (!figures.complete) {
            state.SkipWithError("the menu did not load");
            break;
        }
    }
    state.SetLabel(hostile ? "16 entries x 3 lists of one 4096x4096 JPEG" : "bundled feed");
    state.counters["addedMB"] = figures.addedMegabytes;
    state.counters["longestFrameMs"] = figures.longestFrameMs;
    state.counters["frames"] = figures.frames;
    if (hostile) {
        state.counters["pictureKB"] = static_cast<double>(picture.size()) / 1024.0;
    }
}
BENCHMARK(FirstLoadMemoryAndLongestFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
