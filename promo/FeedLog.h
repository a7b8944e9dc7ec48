#pragma once

#include <string_view>

// A feed's text in the log: each of its lines as a log line of its own after kPrefix, which no
// line of the game's own begins with, so a feed holding "open url: https://…" or "Initialized."
// cannot pass for a line of the game ("\n" or "\r\n" ends a line; a final line break adds no
// empty line).
namespace feed_log {

inline constexpr std::string_view kPrefix = "feed| ";

void write(std::string_view text);

} // namespace feed_log
