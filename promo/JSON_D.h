#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "promo/EntryRecords.h"

#include <deque>
#include <functional>
#include <string>

// The more-games strip's loader: fetches the main feed (once per run while it succeeds), then
// goes through its "buttons" one at a time, taking each picture from imageContainer.images,
// the device cache or the web, and hands each entry to the strip's binding step. `initialized`
// is set when the last entry is bound. The loader is a timed sequence of this component: it
// stops, keeping the pictures it got, when the component's object is hidden or removed.
class JSON_D : public eng::Component, public JSON_DShared {
public:
    // The feed address; empty in the scene means the "feedUrl" setting (taken at creation).
    std::string url;
    float count = 0.0f;       // entries in the list parsed last
    bool initialized = false; // every entry of this strip is bound
    std::deque<parseJSON> someClass;

    // Set in the scene: the template of a game's button (an image with a child text), the
    // node the buttons go under (the scroller puts its content node here before each build),
    // and what OnCross hides.
    eng::Template prefabButton;
    eng::ObjectRef parent;
    eng::ObjectRef ourInterstitialAd;

    // The strip's binding step for entry i: the record has its link (and its picture is at
    // position i of imageContainer::instance->images). The strip's own, `bindButton`, when the
    // scene gives a template and sets nothing else; with neither, entries are only recorded.
    std::function<void(int, parseJSON&)> bindingStep;

    // awake: takes the feed address from the settings when the scene set none.
    void awake() override;
    void inspect(eng::Inspector& out) const override;

    // Starts the strip loader.
    void ShowAdIcons();
    // Logs the address and opens it (for buttons with a fixed address).
    void action(std::string address);
    // Hides ourInterstitialAd (a close button).
    void OnCross();
    // A copy of prefabButton under parent showing picture i at scale 1 with an empty caption;
    // its press opens the record's link as it reads at the press.
    void bindButton(int i, parseJSON& record);
    eng::Task load();
    eng::Task Processjson(std::string jsonString);

private:
    void takeDefaultAddress();
};
