#include "platform/sound/AlsaMessages.h"

namespace eng {

// The page's sound goes through the browser's Web Audio: there is no ALSA to quiet.
bool quietAlsaMessages() {
    return false;
}

} // namespace eng
