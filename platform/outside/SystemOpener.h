#pragma once

#include <string>

namespace eng {

// Hands an address that was already checked to the system's opener (the desktop's xdg-open,
// the browser's new tab); false when it cannot be started.
bool launchSystemOpener(const std::string& url);

} // namespace eng
