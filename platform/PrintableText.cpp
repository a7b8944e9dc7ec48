#include "platform/PrintableText.h"

#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// The length of the valid UTF-8 sequence at the start of `s` (its first byte is 0x80 or above),
// or 0: overlong forms, surrogates and code points past U+10FFFF are not valid.
std::size_t utf8Length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A C1 control character, U+0080 to U+009F, encoded as C2 80 to C2 9F.
bool isC1(std::string_view s, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(s[0]) == 0xC2 &&
           static_cast<unsigned char>(s[1]) <= 0x9F;
}

void appendHex(std::string& out, std::string_view prefix, unsigned value) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

} // namespace

bool isPrintable(std::string_view text) {
    // Nearly every line is plain printable ASCII (0x20 to 0x7E): eight bytes at a time first,
    // and only a text with anything else is decoded character by character.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    std::size_t at = 0;
    bool plain = true;
    for (; plain && at + 8 <= text.size(); at += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + at, 8);
        const std::uint64_t below = (w - kOnes * 0x20) & ~w; // a byte under 0x20 sets its top
        const std::uint64_t above = (w & ~kHighs) + kOnes;   // a byte of 0x7F or more, too
        plain = ((below | above | w) & kHighs) == 0;
    }
    for (; plain && at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain) {
        return true;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (isControl(c)) {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0 || isC1(text.substr(i), length)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (isControl(c)) {
                appendHex(out, "\\x", c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0) {
            appendHex(out, "\\x", c);
            ++i;
        } else if (isC1(text.substr(i), length)) {
            appendHex(out, "\\u00", static_cast<unsigned char>(text[i + 1]));
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace eng
