/*
 * Builds the strip in two sequences: `load` gets the feed's text, from `JsonContent` or the web,
 * and `Processjson` describes the strip to the shared loader, which calls back into the binding
 * step for each entry. The text is kept once a download succeeds, so later builds skip the
 * request. A failed download is only logged and leaves the flag unset, so the next `ShowAdIcons`
 * asks the web again.
 */
#include "promo/JSON_D.h"

#include "core/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/web/WebClient.h"
#include "promo/EntryLoader.h"
#include "promo/FeedLog.h"
#include "promo/PromoButton.h"
#include "promo/imageContainer.h"

void JSON_D::awake() {
    takeDefaultAddress();
}

// May be called repeatedly, as it fills in only what is still unset; an address or binding step
// given earlier is kept.
void JSON_D::takeDefaultAddress() {
    if (url.empty()) {
        url = world().services().settings.get(game_settings::FeedUrl);
    }
    // A loader without a template in its scene (a test's) only records the entries.
    if (!bindingStep && prefabButton) {
        bindingStep = [this](int i, parseJSON& record) { bindButton(i, record); };
    }
}

void JSON_D::action(std::string address) {
    promo_button::openLink(world(), address);
}

void JSON_D::OnCross() {
    eng::setShown(ourInterstitialAd, false);
}

void JSON_D::bindButton(int i, parseJSON& record) {
    eng::GameObject* button =
        promo_button::copyTemplate(world(), prefabButton, parent.get(), i, "the more-games strip");
    // Without a button the entry still counts as bound: its record stays in the list with
    // `assingedButton` empty.
    if (!button) {
        return;
    }
    record.assingedButton = button;
    if (imageContainer::instance) {
        promo_button::showPictureAt(*button, imageContainer::instance->images, i);
    }
    button->transform().setLocalScale(eng::Vec3(1.0f));
    promo_button::clearCaption(*button);
    // The record is already the last one in `someClass` when this step runs, because the loader
    // adds it before calling.
    promo_button::opensLastRecordsLink(*button, *this, &JSON_D::someClass);
}

void JSON_D::inspect(eng::Inspector& out) const {
    out.field("url", url);
    out.field("count", static_cast<double>(count));
    out.field("initialized", initialized);
    out.field("someClass", static_cast<double>(someClass.size()));
}

void JSON_D::ShowAdIcons() {
    takeDefaultAddress(); // also when called before this component's awake
    startSequence(load());
}

eng::Task JSON_D::load() {
    if (imageContainer::jsonDownloaded) {
        startSequence(Processjson(JsonContent));
        co_return;
    }
    eng::WebClient& web = eng::WebClient::of(world());
    // Being offline does not end the build: it costs one frame, and then the request is made all
    // the same.
    if (!web.reachable()) {
        eng::logInfo("No Internet");
        co_await eng::NextFrame();
    }
    // The address is configuration, so it may name the bundled feed's file.
    auto request = web.get(url, eng::WebContent::Text, /*allowFile=*/true);
    co_await request;
    if (request->error().empty()) {
        eng::logInfo("Downloading Success");
        feed_log::write(request->text());
        JsonContent = request->text();
        startSequence(Processjson(JsonContent));
        imageContainer::jsonDownloaded = true;
    } else {
        eng::logInfo("Downloading Failed with error" + request->error());
    }
}

// Not a coroutine itself: it fills in the description at once and returns the loader's task for
// the caller to start. The flag, count and records are passed as pointers to members, so this
// component must outlive that task.
eng::Task JSON_D::Processjson(std::string jsonString) {
    EntryLoad<parseJSON> strip;
    strip.list = "buttons";
    strip.pictures = []() -> PictureList* {
        return imageContainer::instance ? &imageContainer::instance->images : nullptr;
    };
    strip.webLogText = "Downloading from the web";
    strip.logsGamesLinks = true;
    strip.completed = &initialized;
    strip.count = &count;
    strip.records = &someClass;
    if (bindingStep) {
        // The strip's step returns nothing, so the wrapper reports true and an entry without a
        // button does not end the loader.
        strip.bindingStep = [this](int i, parseJSON& record) {
            bindingStep(i, record);
            return true;
        };
    }
    strip.feed = {url, true};
    strip.failurePrefix = "Downloading Failed with error";
    return loadEntries(world(), std::move(jsonString), std::move(strip));
}
