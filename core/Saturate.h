#pragma once

#include <cstdint>
#include <limits>

// Numbers from outside the game (the command line, a script, the progress store) may be any
// value an int holds. Arithmetic on them is done in 64 bits and brought back with saturate,
// which stops at the 32-bit limits instead of overflowing: mission 2147483647 picks level
// 2147483647, never a negative one, and cash at the top stays at the top.
constexpr int saturate(std::int64_t value) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}
