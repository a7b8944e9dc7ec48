// The promotion loaders: the main menu's load with every picture already in the device cache
// (the bundled feed, 6 strip, 4 interstitial and 3 exit entries, JPEGs read and decoded), and a
// strip rebuilt from the pictures in memory. Each bound entry gets a button with its picture,
// as the strip does.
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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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

std::filesystem::path filledCache() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kolvaran-bench-promo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto world = makeWorld(dir);
    const Menu menu = openMenu(*world);
    for (int i = 0; i < 100 && !menu.complete(); ++i) {
        world->runFrame(1.0 / 60.0);
    }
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
        frames = 0;
        while (!menu.complete() && frames < 100) {
            world->runFrame(1.0 / 60.0);
            ++frames;
        }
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
    for (int i = 0; i < 100 && !first.complete(); ++i) {
        world->runFrame(1.0 / 60.0);
    }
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

} // namespace
