#include "promo/JSON_Interstitials.h"

#include "core/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/web/WebClient.h"
#include "promo/EntryLoader.h"
#include "promo/imageContainer.h"
#include "promo/imageContainerExit.h"

void JSON_Interstitials::awake() {
    const eng::Settings& settings = world().services().settings;
    if (url.empty()) {
        url = settings.get(game_settings::FeedUrl);
    }
    if (urlExit.empty()) {
        urlExit = settings.get(game_settings::ExitFeedUrl);
    }
    startSequence(load());
    startSequence(loadExit());
}

void JSON_Interstitials::inspect(eng::Inspector& out) const {
    out.field("url", url);
    out.field("urlExit", urlExit);
    out.field("count", static_cast<double>(count));
    out.field("someAdsClass", static_cast<double>(someAdsClass.size()));
}

eng::Task JSON_Interstitials::load() {
    return fetchPanelFeed(initializedInterstitials, url, JsonContent,
                          &JSON_Interstitials::loadImages);
}

eng::Task JSON_Interstitials::loadExit() {
    return fetchPanelFeed(exitInterstitialinitialized, urlExit, JsonContent2,
                          &JSON_Interstitials::loadImagesForExit);
}

eng::Task
JSON_Interstitials::fetchPanelFeed(const bool& panelBound, std::string address,
                                   std::string& content,
                                   eng::Task (JSON_Interstitials::*entries)(std::string)) {
    if (panelBound) {
        co_return;
    }
    auto request = eng::WebClient::of(world()).get(address, eng::WebContent::Text,
                                                   /*allowFile=*/true);
    co_await request;
    if (request->error().empty()) {
        eng::Log::writeLines(eng::LogLevel::Info, request->text());
        content = request->text();
        startSequence((this->*entries)(content));
    } else {
        eng::logInfo("ERROR: " + request->error());
    }
}

eng::Task JSON_Interstitials::loadImages(std::string jsonString) {
    std::function<bool(int, parseAds&)> step;
    if (interstitialBindingStep) {
        step = [this](int i, parseAds& record) {
            interstitialBindingStep(i, record);
            return true;
        };
    }
    return loadPanelEntries(std::move(jsonString), url, initializedInterstitials, std::move(step),
                            []() -> PictureList* {
                                return imageContainer::instance
                                           ? &imageContainer::instance->interstitials
                                           : nullptr;
                            });
}

eng::Task JSON_Interstitials::loadImagesForExit(std::string jsonString) {
    return loadPanelEntries(std::move(jsonString), urlExit, exitInterstitialinitialized,
                            exitBindingStep, []() -> PictureList* {
                                return imageContainerExit::instance
                                           ? &imageContainerExit::instance->interstitials
                                           : nullptr;
                            });
}

eng::Task JSON_Interstitials::loadPanelEntries(std::string jsonString, const std::string& feed,
                                               bool& completed,
                                               std::function<bool(int, parseAds&)> bindingStep,
                                               std::function<PictureList*()> pictures) {
    EntryLoad<parseAds> panel;
    panel.list = "interstitial";
    panel.pictures = std::move(pictures);
    panel.webLogText = "Interstitial Downloading from the web";
    panel.logsContainerLength = true;
    panel.completed = &completed;
    panel.count = &count;
    panel.records = &someAdsClass;
    panel.bindingStep = std::move(bindingStep);
    panel.feed = {feed, true};
    panel.failurePrefix = "ERROR: ";
    return loadEntries(world(), std::move(jsonString), std::move(panel));
}
