#pragma once

#include "platform/World.h"

// The promotion's objects that live for the whole run, made by the menu scene (later copies
// remove themselves): the two picture containers, and "LocalInterstitial", a canvas over every
// screen carrying the panels' loaders (JSON_Interstitials) and their entry points
// (LocalInterstitialCall), with its two panels:
//   InterstAdCanvas  the interstitial panel: a scrolling row of games, a close button;
//   MoreAppsCanvas   the exit panel: four game buttons (ExitPanelBtns1-4, shown as the feed
//                    fills them) and "exit", "MoreApps", "RateUs", "No".
void buildPromoObjects(eng::World& world);
