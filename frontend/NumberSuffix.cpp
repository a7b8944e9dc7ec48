/*
 * Reads the integer behind a fixed-length prefix and refuses the text unless all of the rest is
 * used.
 */
#include "frontend/NumberSuffix.h"

#include <charconv>

std::optional<int> numberAfter(std::string_view text, std::size_t prefixLength) {
    if (text.size() <= prefixLength) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(prefixLength);
    // from_chars takes a minus sign but no plus sign.
    if (rest.front() == '+') {
        rest.remove_prefix(1);
        // Without this test "+-5" would pass as -5.
        if (rest.empty() || rest.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Stopping early means trailing characters, so "3a" is refused.
    if (error != std::errc() || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return value;
}
