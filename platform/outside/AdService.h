#pragma once

#include <string_view>

namespace eng {

// The outside ad service: fire-and-forget requests at fixed points of the game. The built-in
// service shows nothing; it writes each request to the log in one fixed form, so tests and
// reviewers can follow which placement was asked for when.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void showInterstitial(int placement);  // "ad: interstitial <n>"
    virtual void showBanner();                     // "ad: show banner"
    virtual void hideBanner();                     // "ad: hide banner"
    virtual void logScreen(std::string_view name); // "ad: screen <name>"
    virtual void openRateApp();                    // "ad: rate"
    virtual void openFeedback();                   // "ad: feedback"
};

} // namespace eng
