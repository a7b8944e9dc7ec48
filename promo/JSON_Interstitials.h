#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/ui/Scrollbar.h"
#include "promo/EntryRecords.h"
#include "promo/Picture.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The loaders of the two panels: at creation it fetches the main feed for the interstitial
// panel (its "interstitial" list) and the exit-panel feed for the exit panel, each only until
// its panel has been bound once in the run, and hands the entries to the panels' binding steps.
// `initializedInterstitials` and `exitInterstitialinitialized` are set when a panel's last
// entry is bound. Both loaders stop with this component's object.
// The panels' object is kept for the run and a later copy of it removes itself (the menu
// opened again); such a copy starts no loaders of its own but has the kept component fetch
// again each panel feed whose panel is not bound and whose loader has ended (a failed feed or
// picture), so every new component still brings a fresh try.
class JSON_Interstitials : public eng::Component, public JSON_InterstitialsShared {
public:
    // Feed addresses; empty in the scene means the "feedUrl" and "exitFeedUrl" settings.
    std::string url;
    std::string urlExit;
    float count = 0.0f;                // entries in the list parsed last, by either loader
    std::deque<parseAds> someAdsClass; // interstitial and exit records alike

    // Set in the scene: the interstitial panel's node for its game buttons and their template
    // (an image with a child text), the exit panel's game buttons in entry order (as many as
    // it can show), and the interstitial list's scroll bar.
    eng::ObjectRef parentInterstitial;
    eng::Template prefabInterstitialButton;
    std::vector<eng::ObjectRef> ExitPanelBtns;
    eng::Ref<eng::Scrollbar> horizontalScrollbar2;

    // The interstitial panel's binding step for entry i (its picture is at position i of
    // imageContainer::instance->interstitials); `bindInterstitialButton` when the scene gives
    // a template and sets nothing else; with neither, entries are only recorded.
    std::function<void(int, parseAds&)> interstitialBindingStep;
    // The exit panel's binding step for entry i (picture at position i of
    // imageContainerExit::instance->interstitials); false when the panel has no button for
    // entry i, which ends the exit loader before the panel is complete. `bindExitButton` when
    // the scene gives ExitPanelBtns and sets nothing else; with neither, entries are only
    // recorded.
    std::function<bool(int, parseAds&)> exitBindingStep;

    // awake: takes the addresses from the settings where the scene set none, then starts
    // load and loadExit, in this order. A copy whose object is already being removed (a
    // second panel object) starts nothing and has the component that started loaders last
    // retry instead (retryUnboundPanels).
    void awake() override;
    // update: once the interstitial panel is bound, scrolls its list 0.0005 a frame, back to
    // 0 from 0.99.
    void update() override;
    void inspect(eng::Inspector& out) const override;

    // Logs the address and opens it (for buttons with a fixed address).
    void action(std::string address);
    void onCross() {}

    // A copy of the template under parentInterstitial, picture i, an empty caption (the
    // template's scale stays); its press opens the record's link.
    void bindInterstitialButton(int i, parseAds& record);
    // Button i of ExitPanelBtns opens the record's link too, shows picture i and is shown;
    // false when there is no button i.
    bool bindExitButton(int i, parseAds& record);

    // Starts load and loadExit again, each only when its panel is not bound and no loader of
    // that panel is at work.
    void retryUnboundPanels();

    eng::Task load();
    eng::Task loadExit();
    eng::Task loadImages(std::string jsonString);
    eng::Task loadImagesForExit(std::string jsonString);

private:
    // The component whose object is kept for the run: the one that started loaders last.
    static inline eng::Ref<JSON_Interstitials> kept_;

    // Fetches a panel feed; on success keeps its text in `content` and starts `entries`. The
    // fetch, and then the entry loader, hold what `running` refers to while they work.
    eng::Task fetchPanelFeed(const bool& panelBound, std::string address, std::string& content,
                             eng::Task (JSON_Interstitials::*entries)(std::string),
                             std::weak_ptr<const void>& running);
    // The interstitial and the exit loader differ only in these.
    eng::Task loadPanelEntries(std::string jsonString, const std::string& feed, bool& completed,
                               std::function<bool(int, parseAds&)> bindingStep,
                               std::function<PictureList*()> pictures,
                               std::weak_ptr<const void>& running);

    std::weak_ptr<const void> interstitialLoader_;
    std::weak_ptr<const void> exitLoader_;
};
