/*
 * Parses decimal floating-point text under the from_chars contract on top of strtof and strtod.
 * numberEnd() marks how much of the range is a number, then parse() converts just that prefix and
 * maps the outcome to a from_chars_result; value is written only on success.
 */
#include "platform/FromChars.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace eng {
namespace {

bool startsWithNoCase(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++first, ++word) {
        if (first == last || std::tolower(static_cast<unsigned char>(*first)) != *word) {
            return false;
        }
    }
    return true;
}

// The longest prefix from_chars would read as a number: [-] then "inf"/"infinity", "nan" (with
// an optional "(chars)"), or digits with an optional point, then an optional exponent. strtod
// alone would also take spaces, '+' and hexadecimal.
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    // Tried before "inf", which would match too and end five characters early.
    if (startsWithNoCase(p, last, "infinity")) {
        return p + 8;
    }
    if (startsWithNoCase(p, last, "inf")) {
        return p + 3;
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) {
                ++r;
            }
            if (r != last && *r == ')') {
                return r + 1;
            }
        }
        return q;
    }
    const auto digits = [&](const char* q) {
        while (q != last && std::isdigit(static_cast<unsigned char>(*q))) {
            ++q;
        }
        return q;
    };
    const char* q = digits(p);
    bool any = q != p;
    if (q != last && *q == '.') {
        const char* r = digits(q + 1);
        any = any || r != q + 1;
        q = r;
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, while "." and "-" return
    // first, meaning no number.
    if (!any) {
        return first;
    }
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r != last && (*r == '+' || *r == '-')) {
            ++r;
        }
        const char* s = digits(r);
        // Without digits the exponent is not part of the number: "2e+" ends after the 2.
        if (s != r) {
            q = s;
        }
    }
    return q;
}

template <class T> std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // The copy supplies the terminating null strtod needs and hides what follows: of "0x10" it
    // sees only "0".
    const std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    char* parsedEnd = nullptr;
    T parsed{};
    if constexpr (std::same_as<T, float>) {
        parsed = std::strtof(text.c_str(), &parsedEnd);
    } else {
        parsed = std::strtod(text.c_str(), &parsedEnd);
    }
    // strtod can stop early, as on "1.5" in a locale whose decimal point is a comma; half a number
    // is refused.
    if (parsedEnd != text.c_str() + text.size()) {
        return {first, std::errc::invalid_argument};
    }
    // For "1e999" the result still points past the number, though value keeps what it held.
    if (errno == ERANGE) {
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

} // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

} // namespace eng
