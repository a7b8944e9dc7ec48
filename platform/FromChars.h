#pragma once

#include <charconv>
#include <concepts>
#include <system_error>

namespace eng {

// std::from_chars for decimal floating-point text on a standard library without it (the browser
// build's libc++ 14): the same answers (no leading space or '+', "inf" and "nan" taken, the value
// left alone when the text is no number or out of range), read through strtod in the C locale.
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

// std::from_chars, for integers and floating point on every toolchain.
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
    if constexpr (std::floating_point<T>) {
        return floatFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

} // namespace eng
