#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A reference (relative or not) resolved against a full http or https address as a browser
// resolves a link on a page; nullopt when either cannot be parsed.
std::optional<std::string> resolveWebAddress(const std::string& base, std::string_view reference);

} // namespace eng
