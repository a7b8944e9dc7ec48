/*
 * Drives the loading bar over the menu: awake() settles from a flag kept across visits whether the
 * overlay stays up, and update() fills the bar until the overlay gives way to AdIconPanel.
 */
#include "frontend/LoadingFirstScene.h"

#include "platform/RequiredRef.h"
#include "platform/World.h"

void LoadingFirstScene::awake() {
    constexpr const char* kOwner = "LoadingFirstScene";
    ENG_REQUIRE_REF(kOwner, loadingbar);
    ENG_REQUIRE_REF(kOwner, loadingPanel);
    ENG_REQUIRE_REF(kOwner, AdIconPanel);
    json_d = world().findObjectOfType<JSON_D>();
    // The flag is false only until the first visit; setting it below sends the next awake() of the
    // run into the hiding branch. update() does not read it.
    if (isFirstLoading) {
        eng::setShown(loadingPanel, false);
    } else {
        isFirstLoading = true;
    }
}

void LoadingFirstScene::start() {
    if (eng::Image* bar = loadingbar.get()) {
        bar->setFillAmount(0.0f);
    }
}

void LoadingFirstScene::update() {
    eng::Image* bar = loadingbar.get();
    if (!bar) {
        return;
    }
    const JSON_D* strip = json_d.get();
    const bool ready =
        strip && strip->initialized && JSON_InterstitialsShared::initializedInterstitials;
    const float step = ready ? 0.02f : 0.0005f;
    // Float arithmetic on purpose: fifty steps of 0.02 leave the bar just short of 1.
    bar->setFillAmount(bar->fillAmount() + step);
    // The exact comparison relies on the fill being capped at 1, since the 51st step of 0.02 would
    // otherwise pass it.
    if (bar->fillAmount() == 1.0f) {
        eng::setShown(AdIconPanel, true);
        eng::setShown(loadingPanel, false);
    }
}

void LoadingFirstScene::inspect(eng::Inspector& out) const {
    out.field("isFirstLoading", isFirstLoading);
    if (const eng::Image* bar = loadingbar.get()) {
        out.field("loadingbar", static_cast<double>(bar->fillAmount()));
    }
}
