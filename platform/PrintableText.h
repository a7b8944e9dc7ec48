#pragma once

#include <string>
#include <string_view>

namespace eng {

// Text from outside (an address, a key from the store, a name from a script, a file name) made
// safe for one line of the log or the state dump: valid UTF-8 with no control characters.
// Newline, carriage return and tab read as \n, \r and \t; any other control character (C0, DEL
// and C1) as \xNN or \u00NN; a byte that is not part of valid UTF-8 as \xNN. Everything else
// stays as it is.
bool isPrintable(std::string_view text);
std::string printable(std::string_view text);

} // namespace eng
