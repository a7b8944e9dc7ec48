#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace eng {
class World;
}

// Shows the promotion's two panels: the interstitial panel (its own first child) and the exit
// panel (its second child), whose first child holds the fixed buttons "exit", "MoreApps",
// "RateUs" and "No". Its object is kept for the whole run, so the panels it shows are the
// ones the loaders bound; a later copy (the menu scene opened again) removes its own object.
//   awake()  registers as `instance` and keeps its object across scenes, or removes itself.
//   start()  takes the panels and the fixed buttons from its own children, in field order.
// The entry points are class-wide and act on the panels taken last. Each shows a panel only
// once that panel's loader has bound all its entries; they never hide a panel again.
class LocalInterstitialCall : public eng::Component {
public:
    static inline eng::Ref<LocalInterstitialCall> instance;
    static inline eng::ObjectRef InterstAdCanvas;
    static inline eng::ObjectRef MoreAppsCanvas;
    static inline eng::ObjectRef ExitButton;
    static inline eng::ObjectRef MoreappsButton;
    static inline eng::ObjectRef RateusButton;
    static inline eng::ObjectRef BackButton;

    void awake() override;
    void start() override;
    void inspect(eng::Inspector& out) const override;

    // Logs "Local Intrerstitial has been called ", then shows the interstitial panel, or logs
    // "Local Intrerstitial not loadede " while it is not ready.
    static void CallAd();
    // The exit panel as the exit confirmation ("exit" and "No"); false while it is not ready.
    static bool CallExitAd();
    // The exit panel as the rate-us prompt ("RateUs" and "No"); false while it is not ready.
    static bool CallRateusAd();
    // The exit panel as the more-games page ("No"; "MoreApps" left as it is); while it is not
    // ready, opens the maker's developer page instead and returns false.
    static bool CallMoreApps(eng::World& world);

    // For the panels' buttons: interstitial placement 0 (the game goes on); the maker's
    // developer page; the store page set for rating.
    void ApplicationQuit();
    void MoreApps();
    void RateUs();
};

// OnInterstitialCalled has no behaviour: being enabled or disabled runs nothing.
class OnInterstitialCalled : public eng::Component {};
