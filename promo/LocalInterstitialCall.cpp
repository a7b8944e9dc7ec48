#include "promo/LocalInterstitialCall.h"

#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "promo/SingleInstance.h"

namespace {

eng::GameObject* childAt(const eng::GameObject* parent, std::size_t index) {
    return parent && index < parent->childCount() ? parent->children()[index] : nullptr;
}

eng::GameObject* childNamed(const eng::GameObject* parent, std::string_view name) {
    if (parent) {
        for (eng::GameObject* child : parent->children()) {
            if (child->name() == name) {
                return child;
            }
        }
    }
    return nullptr;
}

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
    InterstAdCanvas = childAt(self, 0);
    MoreAppsCanvas = childAt(self, 1);
    const eng::GameObject* buttons = childAt(MoreAppsCanvas.get(), 0);
    ExitButton = childNamed(buttons, "exit");
    MoreappsButton = childNamed(buttons, "MoreApps");
    RateusButton = childNamed(buttons, "RateUs");
    BackButton = childNamed(buttons, "No");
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
