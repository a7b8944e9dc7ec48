#pragma once

#include <string>
#include <variant>

namespace eng {

// The one argument of a named message ("ApplyDamage" carries a float).
struct MessageArg {
    std::variant<std::monostate, float, int, bool, std::string> value;

    MessageArg() = default;
    MessageArg(float v) : value(v) {}                    // NOLINT: implicit on purpose
    MessageArg(double v) : value(float(v)) {}            // NOLINT
    MessageArg(int v) : value(v) {}                      // NOLINT
    MessageArg(bool v) : value(v) {}                     // NOLINT
    MessageArg(std::string v) : value(std::move(v)) {}   // NOLINT
    MessageArg(const char* v) : value(std::string(v)) {} // NOLINT

    float asFloat() const {
        if (auto* f = std::get_if<float>(&value)) {
            return *f;
        }
        if (auto* i = std::get_if<int>(&value)) {
            return float(*i);
        }
        return 0.0f;
    }
};

enum class SendOptions { RequireReceiver, DontRequireReceiver };

} // namespace eng
