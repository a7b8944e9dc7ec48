/*
 * Turns each call for ads, screen names, rating or feedback into one information line in the log;
 * the methods keep no state and report nothing back to the caller.
 */
#include "platform/outside/AdService.h"

#include "platform/Log.h"

#include <string>

namespace eng {

void AdService::showInterstitial(int placement) {
    logInfo("ad: interstitial " + std::to_string(placement));
}
void AdService::showBanner() {
    logInfo("ad: show banner");
}
void AdService::hideBanner() {
    logInfo("ad: hide banner");
}
void AdService::logScreen(std::string_view name) {
    logInfo("ad: screen " + std::string(name));
}
void AdService::openRateApp() {
    logInfo("ad: rate");
}
void AdService::openFeedback() {
    logInfo("ad: feedback");
}

} // namespace eng
