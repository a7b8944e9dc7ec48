/*
 * Switches the promotion panels on for callers that hold no component. The static calls first test
 * the ready flags the loaders share, then show or hide objects through class-wide references.
 * start() fills those references from the children of the registered object, so awake() has to
 * register it first. The remaining methods open a page or an advertisement and touch no panel.
 */
#include "promo/LocalInterstitialCall.h"

#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "promo/SingleInstance.h"

namespace {

// Takes the world as an argument because the static CallMoreApps has no component to ask for one.
void openDeveloperPage(eng::World& world) {
    eng::Services& services = world.services();
    services.urls->open(services.settings.get(game_settings::DeveloperPage));
}

bool exitPanelReady() {
    return JSON_InterstitialsShared::exitInterstitialinitialized;
}

} // namespace

void LocalInterstitialCall::awake() {
    registerSingleInstance(*this, instance);
}

void LocalInterstitialCall::start() {
    // A copy on its way out must not point the entry points at panels no loader binds.
    if (instance.get() != this) {
        return;
    }
    const eng::GameObject* self = &gameObject();
    // Panels are found by position, so reordering the children in the scene would swap or lose
    // them.
    InterstAdCanvas = self->child(0);
    MoreAppsCanvas = self->child(1);
    const eng::GameObject* canvas = MoreAppsCanvas.get();
    // A missing panel or button group makes the four lookups below give null.
    const eng::GameObject* buttons = canvas ? canvas->child(0) : nullptr;
    auto named = [buttons](std::string_view name) {
        return buttons ? buttons->findChild(name) : nullptr;
    };
    ExitButton = named("exit");
    MoreappsButton = named("MoreApps");
    RateusButton = named("RateUs");
    BackButton = named("No");
}

void LocalInterstitialCall::CallAd() {
    eng::logInfo("Local Intrerstitial has been called ");
    if (!JSON_InterstitialsShared::initializedInterstitials) {
        eng::logInfo("Local Intrerstitial not loadede ");
        return;
    }
    setShown(InterstAdCanvas, true);
}

bool LocalInterstitialCall::CallExitAd() {
    if (!exitPanelReady()) {
        return false;
    }
    // The panel keeps the button states of the call before. After CallRateusAd "exit" is hidden
    // and "RateUs" shown, so all four are set again here.
    setShown(MoreAppsCanvas, true);
    setShown(ExitButton, true);
    setShown(MoreappsButton, false);
    setShown(RateusButton, false);
    setShown(BackButton, true);
    return true;
}

bool LocalInterstitialCall::CallRateusAd() {
    if (!exitPanelReady()) {
        return false;
    }
    setShown(MoreAppsCanvas, true);
    setShown(ExitButton, false);
    setShown(MoreappsButton, false);
    setShown(RateusButton, true);
    setShown(BackButton, true);
    return true;
}

bool LocalInterstitialCall::CallMoreApps(eng::World& world) {
    if (!exitPanelReady()) {
        // False still means a page was opened here, while in CallExitAd and CallRateusAd it means
        // nothing happened.
        openDeveloperPage(world);
        eng::logInfo("Local Intrerstitial not loadede ");
        return false;
    }
    setShown(MoreAppsCanvas, true);
    setShown(ExitButton, false);
    setShown(RateusButton, false);
    setShown(BackButton, true);
    return true;
}

void LocalInterstitialCall::ApplicationQuit() {
    world().services().ads->showInterstitial(0);
}

void LocalInterstitialCall::MoreApps() {
    openDeveloperPage(world());
}

void LocalInterstitialCall::RateUs() {
    eng::Services& services = world().services();
    services.urls->open(services.settings.get(game_settings::RateUsPage));
}

void LocalInterstitialCall::inspect(eng::Inspector& out) const {
    out.field("instance", instance.get() == this);
}
