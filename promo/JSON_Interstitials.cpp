/*
 * Runs two independent loaders, one for the interstitial panel and one for the exit panel, each
 * with its own address, completion flag and weak reference to the work in progress. Each one
 * fetches its feed through `fetchPanelFeed` and then passes the text to `loadPanelEntries`. Both
 * add to the same record list and write the same count. A component that awakes on an object being
 * removed starts no loader of its own, but has the kept one retry the panels still unbound.
 */
#include "promo/JSON_Interstitials.h"

#include "core/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/web/WebClient.h"
#include "promo/EntryLoader.h"
#include "promo/FeedLog.h"
#include "promo/PromoButton.h"
#include "promo/imageContainer.h"
#include "promo/imageContainerExit.h"

void JSON_Interstitials::awake() {
    if (gameObject().isBeingRemoved()) {
        // The kept panels are the ones the entry points show; only their loaders may bind.
        if (JSON_Interstitials* kept = kept_.get(); kept && kept != this) {
            kept->retryUnboundPanels();
        }
        return;
    }
    // Remembered so that a later copy, awaking while its object is being removed, can reach this
    // one.
    kept_ = this;
    // Loaders without panels in their scene (a test's) only record the entries.
    if (!interstitialBindingStep && prefabInterstitialButton) {
        interstitialBindingStep = [this](int i, parseAds& r) { bindInterstitialButton(i, r); };
    }
    if (!exitBindingStep && !ExitPanelBtns.empty()) {
        exitBindingStep = [this](int i, parseAds& r) { return bindExitButton(i, r); };
    }
    const eng::Settings& settings = world().services().settings;
    if (url.empty()) {
        url = settings.get(game_settings::FeedUrl);
    }
    if (urlExit.empty()) {
        urlExit = settings.get(game_settings::ExitFeedUrl);
    }
    // The two sequences do not wait for each other, so a failure in one feed leaves the other
    // panel unaffected.
    startSequence(load());
    startSequence(loadExit());
}

void JSON_Interstitials::update() {
    if (!initializedInterstitials) {
        return;
    }
    if (eng::Scrollbar* bar = horizontalScrollbar2.get()) {
        // Moves the bar by a fixed amount each frame, whatever the frame's length: from 0 it takes
        // about 1980 frames to reach 0.99, and then it jumps back to the start.
        bar->setValue(bar->value() < 0.99f ? bar->value() + 0.0005f : 0.0f);
    }
}

void JSON_Interstitials::action(std::string address) {
    promo_button::openLink(world(), address);
}

void JSON_Interstitials::bindInterstitialButton(int i, parseAds& record) {
    eng::GameObject* button = promo_button::copyTemplate(
        world(), prefabInterstitialButton, parentInterstitial.get(), i, "the interstitial panel");
    // A missing copy is passed over: the record stays without a button, and the loader goes on to
    // the next entry.
    if (!button) {
        return;
    }
    record.assingedButton = button;
    if (imageContainer::instance) {
        promo_button::showPictureAt(*button, imageContainer::instance->interstitials, i);
    }
    promo_button::clearCaption(*button);
    promo_button::opensLastRecordsLink(*button, *this, &JSON_Interstitials::someAdsClass);
}

// Exit buttons are fixed in the scene instead of copied, so the entry's position selects one. With
// four buttons, entry 4 gets false, upon which the loader takes that entry's record out again and
// stops.
bool JSON_Interstitials::bindExitButton(int i, parseAds&) {
    if (i < 0 || static_cast<std::size_t>(i) >= ExitPanelBtns.size()) {
        return false;
    }
    eng::GameObject* button = ExitPanelBtns[static_cast<std::size_t>(i)].get();
    if (!button) {
        return false;
    }
    promo_button::opensLastRecordsLink(*button, *this, &JSON_Interstitials::someAdsClass);
    if (imageContainerExit::instance) {
        promo_button::showPictureAt(*button, imageContainerExit::instance->interstitials, i);
    }
    // Shown last, once the press and the picture have been set up.
    button->setActive(true);
    return true;
}

void JSON_Interstitials::inspect(eng::Inspector& out) const {
    out.field("url", url);
    out.field("urlExit", urlExit);
    out.field("count", static_cast<double>(count));
    out.field("someAdsClass", static_cast<double>(someAdsClass.size()));
    out.field("initializedInterstitials", initializedInterstitials);
    out.field("exitInterstitialinitialized", exitInterstitialinitialized);
    if (const eng::Scrollbar* bar = horizontalScrollbar2.get()) {
        out.field("horizontalScrollbar2", static_cast<double>(bar->value()));
    }
}

// Starts a loader again only if its panel is unfinished and nothing holds its `running` token any
// more. Without the second test, a loader still waiting on the web would get a rival filling the
// same panel.
void JSON_Interstitials::retryUnboundPanels() {
    if (!initializedInterstitials && interstitialLoader_.expired()) {
        startSequence(load());
    }
    if (!exitInterstitialinitialized && exitLoader_.expired()) {
        startSequence(loadExit());
    }
}

eng::Task JSON_Interstitials::load() {
    return fetchPanelFeed(initializedInterstitials, url, JsonContent,
                          &JSON_Interstitials::loadImages, interstitialLoader_);
}

eng::Task JSON_Interstitials::loadExit() {
    return fetchPanelFeed(exitInterstitialinitialized, urlExit, JsonContent2,
                          &JSON_Interstitials::loadImagesForExit, exitLoader_);
}

// One fetch serves both panels; the member pointer selects which method goes through the entries.
// The reference parameters must name members of this component, since they are used again after
// the wait, while the address is a copy of its own.
eng::Task JSON_Interstitials::fetchPanelFeed(const bool& panelBound, std::string address,
                                             std::string& content,
                                             eng::Task (JSON_Interstitials::*entries)(std::string),
                                             std::weak_ptr<const void>& running) {
    if (panelBound) {
        co_return;
    }
    // The number is never read; only the lifetime of the pointer matters. It lives in this
    // coroutine's frame, so the weak reference expires when the fetch ends, with or without
    // success.
    const auto fetching = std::make_shared<const int>(0);
    running = fetching;
    auto request = eng::WebClient::of(world()).get(address, eng::WebContent::Text,
                                                   /*allowFile=*/true);
    co_await request;
    if (request->error().empty()) {
        feed_log::write(request->text());
        content = request->text();
        // The entries method runs up to its returned task right here and points `running` at a new
        // token while `fetching` is still alive, so a retry finds no gap between the fetch and the
        // entry loader.
        startSequence((this->*entries)(content));
    } else {
        eng::logInfo("ERROR: " + request->error());
    }
}

eng::Task JSON_Interstitials::loadImages(std::string jsonString) {
    // Left empty when no binding step is set, which the loader takes as nothing to call. Otherwise
    // the wrapper adds the true result that the panel's own step does not give.
    std::function<bool(int, parseAds&)> step;
    if (interstitialBindingStep) {
        step = [this](int i, parseAds& record) {
            interstitialBindingStep(i, record);
            return true;
        };
    }
    return loadPanelEntries(
        std::move(jsonString), url, initializedInterstitials, std::move(step),
        []() -> PictureList* {
            return imageContainer::instance ? &imageContainer::instance->interstitials : nullptr;
        },
        interstitialLoader_);
}

eng::Task JSON_Interstitials::loadImagesForExit(std::string jsonString) {
    // The exit step already returns a bool and is passed on unwrapped, so its false does end the
    // loader.
    return loadPanelEntries(
        std::move(jsonString), urlExit, exitInterstitialinitialized, exitBindingStep,
        []() -> PictureList* {
            return imageContainerExit::instance ? &imageContainerExit::instance->interstitials
                                                : nullptr;
        },
        exitLoader_);
}

// Holds what the two panels have in common. Both feeds name their list "interstitial", so the
// panels differ only in the arguments: feed address, flag, step, container and token.
eng::Task JSON_Interstitials::loadPanelEntries(std::string jsonString, const std::string& feed,
                                               bool& completed,
                                               std::function<bool(int, parseAds&)> bindingStep,
                                               std::function<PictureList*()> pictures,
                                               std::weak_ptr<const void>& running) {
    EntryLoad<parseAds> panel;
    // The description carries the token into the loader's coroutine, so `running` expires once
    // that coroutine is gone, whichever way it ended.
    panel.running = std::make_shared<const int>(0);
    running = panel.running;
    panel.list = "interstitial";
    panel.pictures = std::move(pictures);
    panel.webLogText = "Interstitial Downloading from the web";
    panel.logsContainerLength = true;
    panel.completed = &completed;
    // Shared by both panels, so it holds the size of whichever list was counted last.
    panel.count = &count;
    panel.records = &someAdsClass;
    panel.bindingStep = std::move(bindingStep);
    panel.feed = {feed, true};
    panel.failurePrefix = "ERROR: ";
    return loadEntries(world(), std::move(jsonString), std::move(panel));
}
