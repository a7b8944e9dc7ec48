/*
 * Cuts the text at each "\n" and logs the pieces in order, reusing one buffer; an empty text logs
 * nothing.
 */
#include "promo/FeedLog.h"

#include "platform/Log.h"

#include <string>

namespace feed_log {

void write(std::string_view text) {
    std::string line;
    while (!text.empty()) {
        // Without a further break `end` is npos, and `substr` then takes all that remains.
        const std::size_t end = text.find('\n');
        std::string_view rest = text.substr(0, end);
        if (rest.ends_with('\r')) {
            rest.remove_suffix(1);
        }
        line.assign(kPrefix);
        line += rest;
        eng::logInfo(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace feed_log
