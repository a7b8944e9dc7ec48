#pragma once

#include <string>
#include <string_view>

namespace eng {

// Opens a web or app-store address in the system's browser or store. Only http, https and
// store addresses are opened, and never through a shell: the address is one argument of the
// opener program, so a hostile link cannot run anything.
class UrlOpener {
public:
    explicit UrlOpener(bool launch = true) : launch_(launch) {}
    virtual ~UrlOpener() = default;

    // True when the address was accepted (and, unless launching is off, handed to the system).
    virtual bool open(std::string_view address);

    // http://, https://, market:// and itms-apps:// with no control characters or spaces.
    static bool isOpenable(std::string_view address);

private:
    bool launch_; // headless runs and tests only log
};

} // namespace eng
