#include "core/GameSettings.h"
#include "platform/image/PictureDecoder.h"
#include "tests/promo/PromoFixture.h"

namespace {

// The feed shipped in assets/ with the real picture codec, as a first start without network.
class BundledFeed : public PromoTest {
protected:
    BundledFeed() {
        useEngineCodec();
        game_settings::applyDefaults(world.services().settings);
        reachable = false;
    }

    // What the menu does: the strip's loader and the panels' loaders, feed addresses from the
    // settings.
    JSON_D* openMenu() {
        eng::World::BuildScope scope(world);
        auto* strip = world.createObject("AdIcons")->addComponent<JSON_D>();
        world.createObject("LocalInterstitial")->addComponent<JSON_Interstitials>();
        return strip;
    }
    bool complete(const JSON_D* strip) const {
        return strip->initialized && JSON_Interstitials::initializedInterstitials &&
               JSON_Interstitials::exitInterstitialinitialized;
    }
};

TEST_F(BundledFeed, FillsTheStripAndBothPanelsOfflineAndStoresEveryPictureAsJpeg) {
    JSON_D* strip = openMenu();
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return complete(strip); }));
    EXPECT_EQ(linesFrom().front(), "No Internet");
    EXPECT_EQ(strip->someClass.size(), 6u);
    EXPECT_EQ(imageContainer::instance->interstitials.size(), 4u);
    EXPECT_EQ(imageContainerExit::instance->interstitials.size(), 3u);

    int stored = 0;
    for (const auto& file : std::filesystem::directory_iterator(dataDir)) {
        const auto bytes = *picture_cache::read(file.path());
        const std::span<const std::uint8_t> view(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(eng::pictureFormat(view), eng::PictureFormat::Jpeg) << file.path();
        EXPECT_TRUE(file.path().filename().string().starts_with("velmora_")) << file.path();
        ++stored;
    }
    EXPECT_EQ(stored, 6); // the panels' games are among the strip's, under the same names

    // The next start of the game shows the stored JPEGs.
    shared_state::resetAll();
    world.destroy(&imageContainer::instance->gameObject());
    world.destroy(&imageContainerExit::instance->gameObject());
    world.destroy(&strip->gameObject());
    world.destroy(world.find("LocalInterstitial"));
    frames(1);
    addContainers(world);
    eng::Log::clearLines();
    JSON_D* next = openMenu();
    next->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return complete(next); }));
    const auto lines = linesFrom();
    const auto fromDevice =
        std::count(lines.begin(), lines.end(), "Loading from the device" + dataDir.string());
    EXPECT_EQ(fromDevice, 6 + 4 + 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Downloading from the web"), 0);
    EXPECT_EQ(imageContainer::instance->images[0]->image->width, 256);
}

} // namespace
