#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The number that a button's text argument or a scene's name carries after a fixed prefix
// ("Mission3" after 7 characters, "Level5" after 5, "story12" after 5): the rest must be a
// decimal integer (an optional sign, then digits) that fits 32 bits. Anything else, a text
// shorter than its prefix included, gives nothing, so a malformed argument is refused instead
// of read as 0.
std::optional<int> numberAfter(std::string_view text, std::size_t prefixLength);
